// The File menu's New, Open, Save and Quit, with what they share: the "save
// before" question, choosing a file and the save routine.
#pragma once

#include <QString>

#include <optional>
#include <string>

class QWidget;

namespace corv {

struct Services;

class GuestList;
struct ListState;
class RecentLists;
class TablePlan;
enum class FileDialogKind;

class FileCommands {
public:
    FileCommands(GuestList &list, Services &services, QWidget *parent);

    void newList();
    void open();
    // Open without the file dialog, for a file named on the command line, handed
    // over by a second start or picked from the recent lists: the same question
    // first, the same checks and messages. A file that no longer exists leaves the
    // recent lists with the usual open error.
    void openFile(const QString &path);
    void save();
    // Puts a recovered list (and its plan file's bytes, if it had one) in the
    // window as unsaved changes of the list file at `path` (empty: a new list),
    // after the usual question when the list there has unsaved changes. False
    // when the list there was kept.
    bool openRecovered(const QString &path, ListState state, const std::optional<std::string> &plan);
    // What a Save would write to the plan file now; none when it would write none.
    std::optional<std::string> planBytes() const;
    // Asks about unsaved changes; true when the program may end. Serves File ▸ Quit
    // and the main window's close event alike. False when the user chose to save
    // and the list was not saved (the dialog cancelled, the save failed), so the
    // work is still there to be saved.
    bool quit();

    enum class SaveOutcome { Saved, Cancelled, Failed };
    // Choose a file, then write the list to it.
    SaveOutcome saveRoutine();

    // The file chosen in the most recent file dialog (empty at start).
    const QString &currentPath() const { return currentPath_; }
    const QString &currentTitle() const { return currentTitle_; }
    // The file the list in the window was opened from or last saved to; empty for a new list.
    const QString &listPath() const { return listPath_; }

    // Where opened and saved files are recorded; may stay unset.
    void setRecentLists(RecentLists *recent) { recent_ = recent; }
    // The open list's table plan, saved and opened beside the list (party.LST.plan);
    // without one only the list is.
    void setPlan(TablePlan *plan) { plan_ = plan; }

private:
    enum class Answer { Yes, No, Cancel };
    Answer askSaveBefore(const QString &text, bool withCancel);
    bool askBeforeOpening();
    bool chooseFile(FileDialogKind kind);
    void readCurrentFile();
    void readPlan();
    bool savePlan();
    void showError(const QString &text);

    GuestList &list_;
    QWidget *parent_;
    QString currentPath_;
    QString currentTitle_;
    QString listPath_;
    RecentLists *recent_ = nullptr;
    TablePlan *plan_ = nullptr;
    Services &services_;
};

} // namespace corv
