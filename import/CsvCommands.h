// The File menu's Import Guests and Export Lists: choosing the file, the import
// dialog, and writing the export.
#pragma once

#include <QString>

class QWidget;

namespace corv {

struct Services;

class GuestList;
class TablePlan;

class CsvCommands {
public:
    CsvCommands(GuestList &list, Services &services, QWidget *parent);
    // The table plan of the list: an import's parties join its wishes, and the
    // export writes them. Without one, parties are neither made nor written.
    void setPlan(TablePlan *plan) { plan_ = plan; }

    // Choose a CSV file, check it in the import dialog, and on Import add every
    // accepted row as one change. A file that cannot be read changes nothing.
    void importGuests();
    // The same for a file already chosen (dropped on the window).
    void importFile(const QString &path);
    // Choose a file and write the guest and reserve lists to it as CSV.
    void exportLists();

private:
    void importFrom(const QString &path, const QString &bareName);
    void showError(const QString &text);

    GuestList &list_;
    QWidget *parent_;
    Services &services_;
    TablePlan *plan_ = nullptr;
};

} // namespace corv
