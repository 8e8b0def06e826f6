// Everything the main window does to change its lists: the Add and Delete
// buttons, change on double click or Enter, and drag and drop between the lists.
#pragma once

#include "model/GuestList.h"
#include "ui/main/ListDropHandler.h"

#include <QObject>

#include <functional>
#include <string>

namespace corv {

class EntryListView;
class WFORM;
struct EditState;

class ListEditor : public QObject, public ListDropHandler {
    Q_OBJECT
public:
    ListEditor(WFORM &window, QObject *parent = nullptr);

    // Shows the entry dialog for the request left in the edit state; tests may replace it.
    void setEntryDialogOpener(std::function<void()> opener) { openEntryDialog_ = std::move(opener); }
    // Told the old line of a guest who was deleted or moved to the reserve list.
    void setGuestLeftHandler(std::function<void(const std::string &)> handler) { guestLeft_ = std::move(handler); }

    void addEntry(char list);
    void changeEntry(ListKind kind);
    void deleteGuest();
    void deleteReserve();
    void deleteMeal();
    void switchEntries();

    bool reactsTo(QWidget *target, const QString &tag) const override;
    bool dragMoved(QWidget *target, const QString &tag, QPoint position) override;
    void dragLeft(QWidget *target, const QString &tag) override;
    void dropped(QWidget *target, const QString &tag) override;

    // A drag of the selected entry begins in this view.
    void dragStarted(EntryListView *source);

private:
    // The question before every deletion: "Delete: " and the entry, then `warning`; true on Yes.
    bool deleteConfirmed(std::string_view entry, const QString &warning = QString());
    void openEntry();
    void moveByDialog(char toList);
    int exactMeal(const std::string &mealField) const;

    WFORM &window_;
    GuestList &list_;
    EditState &edit_;
    std::function<void()> openEntryDialog_;
    std::function<void(const std::string &)> guestLeft_;
};

} // namespace corv
