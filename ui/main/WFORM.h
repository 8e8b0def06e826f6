// The main window: the three lists side by side with their buttons, the totals
// panel, Find and Report, and the menus.
#pragma once

#include "model/EditHistory.h"
#include "model/EditState.h"
#include "model/GuestList.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;

namespace corv {

struct Services;

class DropButton;
class EntryListView;
class ListEditor;
class ListModel;

class WFORM : public QMainWindow, private GuestListObserver, private EditHistoryObserver {
    Q_OBJECT
public:
    // The window works with the list's history (one of its own when the list has none).
    WFORM(GuestList &list, EditState &edit, Services &services, QWidget *parent = nullptr);
    ~WFORM() override;

    GuestList &guestList() { return list_; }
    EditState &editState() { return edit_; }
    EditHistory &history() { return *history_; }
    Services &services() const { return services_; }

    // Edit > Undo and Redo: the step taken back or done again, the entry it
    // touched selected.
    void undo();
    void redo();

    EntryListView *guestView() const { return glist_; }
    EntryListView *reserveView() const { return rlist_; }
    EntryListView *mealView() const { return mlist_; }
    EntryListView *view(ListKind kind) const;
    QFrame *contentFrame() const { return pframe_; }
    // The window's size when it opens, menus included; it is never made smaller.
    static QSize firstSize();

    // Totals panel: every value right-aligned in 4 characters.
    void refreshTotals();
    // Add and Delete buttons from the list sizes.
    void applyButtonRules();
    // Caption, buttons and totals after the lists were emptied.
    void resetWindow();
    // Selects an entry and gives its list the focus (Find uses it).
    void goToEntry(ListKind kind, int position);

    // Hooks for the commands that live elsewhere; each may be left unset.
    struct Commands {
        std::function<void()> newList, open, save, importGuests, exportLists, find, report, help, about;
        std::function<void()> seatUnseated; // Seating > Seat Guests Without a Table
        std::function<void()> tablePlan;    // Seating > Table Plan
        std::function<bool()> quit;         // true when the program is to end
        std::function<bool()> mayClose;     // asked when the window is closed
        std::function<void(const QString &)> openRecent;
        // Seating > Re-seat Everyone
        std::function<void()> reseatEveryone;
        // A file dropped on the window: a list to open, a file to import.
        std::function<void(const QString &)> openDropped, importDropped;
    };
    void setCommands(Commands commands) { commands_ = std::move(commands); }
    // The File menu's numbered items for the lists opened or saved last, after Save.
    void setRecentLists(const QStringList &paths);
    ListEditor *editor() const { return editor_; }

signals:
    // The window was closed for good: the program ends.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildFrame();
    void buildTotals(QFrame *frame);
    void buildMenus();
    void clearRecentItems();
    void placeControls();
    void operationDone() override;
    void listReplaced() override;
    void historyChanged() override;
    void showPlace(const EditHistory::Place &place);
    void run(const std::function<void()> &command);

    GuestList &list_;
    EditState &edit_;
    std::unique_ptr<EditHistory> ownHistory_;
    EditHistory *history_;
    QAction *undo_ = nullptr;
    QAction *redo_ = nullptr;
    Commands commands_;
    QMenu *fileMenu_ = nullptr;
    QAction *saveItem_ = nullptr;
    QList<QAction *> recentItems_;
    ListEditor *editor_ = nullptr;

    QWidget *client_ = nullptr;
    QSize firstClient_;
    QFrame *pframe_ = nullptr;
    EntryListView *glist_ = nullptr;
    EntryListView *rlist_ = nullptr;
    EntryListView *mlist_ = nullptr;
    ListModel *guestModel_ = nullptr;
    ListModel *reserveModel_ = nullptr;
    ListModel *mealModel_ = nullptr;
    DropButton *gAdd_ = nullptr;
    DropButton *rAdd_ = nullptr;
    QPushButton *mAdd_ = nullptr;
    QPushButton *gDelete_ = nullptr;
    QPushButton *rDelete_ = nullptr;
    QPushButton *mDelete_ = nullptr;
    QLabel *totgest_ = nullptr;
    QLabel *tottable_ = nullptr;
    QLabel *totmeal_ = nullptr;
    QLabel *totres_ = nullptr;
    QLabel *totnotbl_ = nullptr;
    QLabel *totnomeal_ = nullptr;
    bool quitting_ = false;
    Services &services_;
};

} // namespace corv
