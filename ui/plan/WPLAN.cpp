/*
 * Joins the list of unseated guests, the plan canvas and the menus into one window over the main
 * window's guest list and table plan. Guests change tables through one moves object that list and
 * canvas share, while tables and wishes are edited through the plan. Undo and redo are passed to
 * the main window, whose history this window observes for its captions. Commands for selected
 * guests read them from the list or the canvas, some depending on which of the two had the focus
 * last. After a successful seating or unseating the guests are selected again on the side they
 * went to.
 */
#include "ui/plan/WPLAN.h"

#include "model/StepNames.h"
#include "plan/TablePlan.h"
#include "plan/WishEdits.h"
#include "platform/Cp1252.h"
#include "platform/MessageService.h"
#include "platform/Services.h"
#include "printing/PlanPrintCommands.h"
#include "ui/entry/EntryTexts.h"
#include "ui/entry/TableText.h"
#include "ui/main/WFORM.h"
#include "ui/plan/GuestItem.h"
#include "ui/plan/PlanScene.h"
#include "ui/plan/PlanView.h"
#include "ui/plan/PoolModel.h"
#include "ui/plan/PoolView.h"
#include "ui/plan/TableItem.h"
#include "ui/plan/WTABLE.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace corv {

namespace {
constexpr int kPoolWidth = 230;
}

WPLAN::WPLAN(WFORM &main, TablePlan &plan, QWidget *parent)
    : QMainWindow(parent), main_(main), plan_(plan), moves_(main.guestList(), main.services())
{
    setObjectName(QStringLiteral("WPLAN"));
    setWindowTitle(QStringLiteral("Table Plan"));
    // The window deletes itself once closed, so a plain pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    scene_ = new PlanScene(main.guestList(), plan, this);
    poolModel_ = new PoolModel(main.guestList(), this);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("planSplitter"));

    auto *poolPanel = new QWidget(splitter);
    auto *poolLayout = new QVBoxLayout(poolPanel);
    poolLayout->setContentsMargins(6, 6, 0, 6);
    poolLabel_ = new QLabel(poolPanel);
    poolLabel_->setObjectName(QStringLiteral("planPoolLabel"));
    auto *filterRow = new QHBoxLayout;
    auto *filterLabel = new QLabel(QStringLiteral("Fi&lter:"), poolPanel);
    filter_ = new QLineEdit(poolPanel);
    filter_->setObjectName(QStringLiteral("planFilter"));
    filter_->setAccessibleName(QStringLiteral("Filter"));
    filter_->setPlaceholderText(QStringLiteral("Name, * ? # [a-f]"));
    filter_->setClearButtonEnabled(true);
    filterLabel->setBuddy(filter_);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(filter_);
    pool_ = new PoolView(poolModel_, moves_, poolPanel);
    pool_->setObjectName(QStringLiteral("planPool"));
    pool_->setAccessibleName(QStringLiteral("Unseated guests"));
    poolLabel_->setBuddy(pool_);
    poolLayout->addWidget(poolLabel_);
    poolLayout->addLayout(filterRow);
    poolLayout->addWidget(pool_);

    auto *canvasPanel = new QWidget(splitter);
    auto *canvasLayout = new QVBoxLayout(canvasPanel);
    canvasLayout->setContentsMargins(0, 6, 6, 6);
    canvas_ = new PlanView(scene_, moves_, canvasPanel);
    canvas_->setObjectName(QStringLiteral("planCanvas"));
    canvas_->setAccessibleName(QStringLiteral("Table plan"));
    legend_ = new QWidget(canvasPanel);
    legend_->setObjectName(QStringLiteral("planLegend"));
    legend_->setAccessibleName(QStringLiteral("Meals"));
    // The layout installs itself on its parent; buildLegend gets it back through layout() and
    // counts on its being a QHBoxLayout.
    new QHBoxLayout(legend_);
    legend_->layout()->setContentsMargins(0, 0, 0, 0);
    legend_->hide();
    canvasLayout->addWidget(canvas_, 1);
    canvasLayout->addWidget(legend_);

    splitter->addWidget(poolPanel);
    splitter->addWidget(canvasPanel);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({kPoolWidth, 800});
    setCentralWidget(splitter);

    connect(filter_, &QLineEdit::textChanged, poolModel_, &PoolModel::setFilter);
    connect(poolModel_, &PoolModel::poolChanged, this, &WPLAN::updateCounts);
    // A model reset can change the number of rows shown, so the label is refreshed after it too.
    connect(poolModel_, &QAbstractItemModel::modelReset, this, &WPLAN::updateCounts);
    connect(scene_, &PlanScene::legendChanged, this, &WPLAN::buildLegend);
    connect(canvas_, &PlanView::seatRequested, this, &WPLAN::seatSelectedAt);
    connect(canvas_, &PlanView::unseatRequested, this, &WPLAN::unseatSelected);
    connect(canvas_, &PlanView::propertiesRequested, this, &WPLAN::tableProperties);
    // Only the list and the canvas are remembered. When the filter box or a dialog takes the
    // focus, the last of the two still counts as the one the user is working in.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now == pool_ || now == canvas_)
            poolFocusedLast_ = now == pool_;
    });

    // The order matters: historyChanged writes to the undo and redo actions, which buildMenus
    // creates. It is called once by hand so that the captions show the history as it stands now,
    // before any further change is reported.
    buildMenus();
    main_.history().addObserver(this);
    historyChanged();
    updateCounts();
}

WPLAN::~WPLAN()
{
    // The application outlives this window and still reports focus changes while
    // the QObject part is being torn down.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The history must not be left holding an observer that no longer exists.
    main_.history().removeObserver(this);
}

void WPLAN::buildMenus()
{
    QMenuBar *bar = menuBar();
    // Passing this as context ends the connections together with the window. The action is
    // returned so that callers can add a shortcut or keep it for later changes.
    auto addItem = [this](QMenu *menu, const char *name, const QString &caption, auto action) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, action);
        return a;
    };
    QMenu *plan = bar->addMenu(QStringLiteral("&Plan"));
    plan->setObjectName(QStringLiteral("mnuPlan"));
    addItem(plan, "mnuAddTable", QStringLiteral("&Add Table\u2026"), [this] { addTable(); });
    addItem(plan, "mnuTableProperties", QStringLiteral("Table &Properties\u2026"), [this] { tableProperties(); });
    addItem(plan, "mnuRemoveTable", QStringLiteral("&Remove Table"), [this] { removeTable(); });
    plan->addSeparator();
    addItem(plan, "mnuPrintPlan", QStringLiteral("Pri&nt Plan\u2026"),
            [this] { PlanPrintCommands(plan_, main_.services()).printPlan(this); });
    addItem(plan, "mnuSavePlanPdf", QStringLiteral("Save Plan as P&DF\u2026"),
            [this] { PlanPrintCommands(plan_, main_.services()).savePlanAsPdf(this); });
    plan->addSeparator();
    // Closing from within the action is possible because Qt deletes a window with WA_DeleteOnClose
    // later, from the event loop, not during this call.
    addItem(plan, "mnuPlanClose", QStringLiteral("&Close"), [this] {
        close();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuPlanEdit"));
    undo_ = addItem(edit, "mnuPlanUndo", QStringLiteral("&Undo"), [this] { main_.undo(); });
    undo_->setShortcut(QKeySequence::Undo);
    redo_ = addItem(edit, "mnuPlanRedo", QStringLiteral("&Redo"), [this] { main_.redo(); });
    redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    QMenu *guests = bar->addMenu(QStringLiteral("&Guests"));
    guests->setObjectName(QStringLiteral("mnuPlanGuests"));
    // 0 means that no digit was typed, so the dialog opens with an empty field.
    addItem(guests, "mnuSeatAt", QStringLiteral("&Seat at Table\u2026"), [this] {
        seatSelectedAt(0);
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    QAction *unseat = addItem(guests, "mnuUnseat", QStringLiteral("&Unseat"), [this] { unseatSelected(); });
    unseat->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    guests->addSeparator();
    addItem(guests, "mnuPlanKeepTogether", QStringLiteral("Keep &Together"), [this] { keepSelectedTogether(); });
    addItem(guests, "mnuPlanKeepApart", QStringLiteral("Keep &Apart"), [this] { keepSelectedApart(); });

    QMenu *view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuPlanView"));
    // Two shortcuts, because on many keyboards plus is the shifted equals key; this way Shift is
    // not needed.
    addItem(view, "mnuZoomIn", QStringLiteral("Zoom &In"), [this] {
        canvas_->zoomIn();
    })->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    addItem(view, "mnuZoomOut", QStringLiteral("Zoom &Out"), [this] {
        canvas_->zoomOut();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    addItem(view, "mnuFit", QStringLiteral("&Fit"), [this] {
        canvas_->fit();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    view->addSeparator();
    // The action is checkable, so triggered hands over the new state, already switched.
    meals_ = addItem(view, "mnuMeals", QStringLiteral("&Meals at a Glance"), [this](bool on) { setMealsShown(on); });
    meals_->setCheckable(true);
    meals_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
}

// Ampersands in a step's name are doubled, as a menu would otherwise take them for a shortcut
// mark: "Smith & Jones" is set as "Smith && Jones". The single one in the verb stays and marks its
// access key. An empty name leaves just the verb.
void WPLAN::historyChanged()
{
    auto text = [](const char *verb, const std::string &name) {
        QString t = QString::fromLatin1(verb);
        if (!name.empty())
            t += QLatin1Char(' ') + fromCp1252(name).replace(QLatin1Char('&'), QStringLiteral("&&"));
        return t;
    };
    EditHistory &h = main_.history();
    undo_->setText(text("&Undo", h.undoName()));
    undo_->setEnabled(h.canUndo());
    redo_->setText(text("&Redo", h.redoName()));
    redo_->setEnabled(h.canRedo());
}

// The first number comes from the whole guest list, the second from the rows the model has now.
// With 40 unseated guests of whom 3 pass the filter the label reads "Unseated guests: 40 (3
// shown)"; when both are equal the bracket is left out.
void WPLAN::updateCounts()
{
    const int shown = poolModel_->rowCount();
    const int unseated = main_.guestList().guestsWithoutTable();
    QString text = QStringLiteral("U&nseated guests: %1").arg(unseated);
    if (shown != unseated)
        text += QStringLiteral(" (%1 shown)").arg(shown);
    poolLabel_->setText(text);
}

void WPLAN::buildLegend()
{
    QLayout *row = legend_->layout();
    // Empties the row before filling it anew. A layout item does not own its widget, so both are
    // deleted; the stretch at the end has no widget, and deleting its null pointer does nothing.
    // The stretch goes as well, which is why it is added again each time.
    while (QLayoutItem *item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto entries = scene_->legend();
    for (const auto &[meal, colour] : entries) {
        auto *label = new QLabel(legend_);
        label->setTextFormat(Qt::RichText);
        // The label is rich text, so the meal is escaped and a "<" or "&" in it shows as typed.
        // Colour and meal go in through one arg call, so a "%1" within the meal's name is not
        // replaced.
        label->setText(QStringLiteral("<span style=\"background-color:%1\">&nbsp;&nbsp;&nbsp;&nbsp;</span> %2")
                           .arg(colour.name(), meal.toHtmlEscaped()));
        label->setAccessibleName(meal);
        row->addWidget(label);
    }
    static_cast<QHBoxLayout *>(row)->addStretch(1);
    legend_->setVisible(!entries.empty());
}

void WPLAN::setMealsShown(bool shown)
{
    // setChecked does not emit triggered, so this cannot call itself again, and the tick is right
    // whoever calls the method.
    meals_->setChecked(shown);
    scene_->setMealsShown(shown);
    if (shown)
        poolModel_->setMealColours([this](const std::string &meal) {
            // The legend is read on each call, so the colours are those the scene has at that
            // moment. Its last entry serves every meal without one of its own: with 4 entries,
            // meals 0 to 2 take entries 0 to 2, while meal 3 or a negative index takes entry 3. An
            // empty legend gives an invalid colour.
            const int m = main_.guestList().mealOfField(meal);
            const auto entries = scene_->legend();
            if (m >= 0 && size_t(m) + 1 < entries.size())
                return entries[size_t(m)].second;
            return entries.empty() ? QColor() : entries.back().second;
        });
    else
        poolModel_->setMealColours({});
}

// A pane that has the focus decides for itself. When neither has it, for instance while the filter
// is being typed in, the one focused last counts.
bool WPLAN::poolHasFocus() const
{
    return pool_->hasFocus() || (!canvas_->hasFocus() && poolFocusedLast_);
}

std::vector<std::string> WPLAN::selectedNames() const
{
    return poolHasFocus() ? pool_->selectedGuests() : scene_->selectedGuests();
}

void WPLAN::keepSelectedTogether()
{
    const std::vector<std::string> names = selectedNames();
    // The check also covers names.front() below, which needs at least one name.
    if (names.size() < 2) {
        main_.services().messages->show(this, QStringLiteral("Select two guests or more to keep together."),
                                        QStringLiteral("Keep Together"), MsgButtons::Ok, MsgIcon::None);
        return;
    }
    PlanWishes wishes = keepTogether(plan_.wishes(), names);
    // The size for the step's name is that of the party in the new wishes, not the number of
    // guests selected. It has to be read before the wishes are moved into the plan.
    const int size = int(partyOf(wishes, names.front()).size());
    plan_.setWishes(std::move(wishes), stepname::keepTogether(size));
}

void WPLAN::keepSelectedApart()
{
    const std::vector<std::string> names = selectedNames();
    // This wish is between exactly two guests, so a larger selection is turned down as well, not
    // cut to its first two.
    if (names.size() != 2) {
        main_.services().messages->show(this, QStringLiteral("Select the two guests to keep apart."),
                                        QStringLiteral("Keep Apart"), MsgButtons::Ok, MsgIcon::None);
        return;
    }
    plan_.setWishes(keepApart(plan_.wishes(), names[0], names[1]), stepname::keepApart(names[0], names[1]));
}

// Asks for a table number and moves the selected guests there. The names are taken before the
// dialog opens, so what happens to focus or selection meanwhile does not change who is moved. A
// digit above 0 is put into the field as the start of the number.
void WPLAN::seatSelectedAt(int firstDigit)
{
    const bool fromPool = poolHasFocus();
    std::vector<std::string> names = fromPool ? pool_->selectedGuests() : scene_->selectedGuests();
    if (names.empty())
        return;
    QInputDialog ask(this);
    ask.setObjectName(QStringLiteral("planSeatAt"));
    ask.setWindowTitle(QStringLiteral("Seat at Table"));
    ask.setLabelText(
        names.size() == 1
            ? QStringLiteral("Seat %1 at table (1-99):").arg(fromCp1252(std::string_view(names.front())).trimmed())
            : QStringLiteral("Seat %1 guests at table (1-99):").arg(names.size()));
    ask.setInputMode(QInputDialog::TextInput);
    ask.setTextValue(firstDigit > 0 ? QString::number(firstDigit) : QString());
    if (ask.exec() != QDialog::Accepted)
        return;
    int table = 0;
    // 0 is refused even if it reads as a number: passed on to move it would take the guests off
    // their tables.
    if (!readTableText(toCp1252(ask.textValue().trimmed()), table) || table == 0) {
        main_.services().messages->show(this, QString::fromLatin1(entrytext::kBadTable),
                                        QString::fromLatin1(entrytext::kErrorTitle), MsgButtons::Ok, MsgIcon::None);
        return;
    }
    // If the move does not go through, selection and view stay as they are.
    if (!moves_.move(this, names, table))
        return;
    // Done after the move, when the guests are to be found at their new table. The first of them
    // also becomes the current guest and is scrolled into view.
    scene_->selectGuests(names);
    if (TableItem *t = scene_->table(table)) {
        for (int i = 0; i < t->guestCount(); ++i)
            if (t->guest(i)->nameField() == names.front()) {
                scene_->setCurrentGuest(t->guest(i));
                canvas_->ensureVisible(t->guest(i));
            }
    }
}

// Takes its guests from the canvas whichever pane has the focus, since those in the list have no
// table to leave. Afterwards they are selected in the list.
void WPLAN::unseatSelected()
{
    const std::vector<std::string> names = scene_->selectedGuests();
    if (names.empty())
        return;
    if (moves_.move(this, names, 0))
        pool_->selectGuests(names);
}

// A selected table goes before the current one; of several selected, the first in the scene's
// order is taken. The result may be null, and the callers then do nothing.
TableItem *WPLAN::targetTable() const
{
    for (TableItem *t : scene_->tables())
        if (t->isSelected())
            return t;
    return scene_->currentTable();
}

// Makes the table the only selection, so that a following command on the target table acts on it.
// A number the scene has no item for changes nothing.
void WPLAN::showTable(int number)
{
    if (TableItem *t = scene_->table(number)) {
        scene_->clearSelection();
        t->setSelected(true);
        scene_->setCurrentTable(t);
        canvas_->ensureVisible(t, 20, 20);
    }
}

void WPLAN::addTable()
{
    // Looks for the lowest number not yet in the plan: with tables 1, 2 and 4 it offers 3. Ending
    // above kMaxTable means that all are taken.
    int number = 1;
    while (number <= kMaxTable && plan_.shown(number))
        ++number;
    if (number > kMaxTable) {
        main_.services().messages->show(this, QStringLiteral("Every table from 1 to 99 is in the plan already."),
                                        QStringLiteral("Add Table"), MsgButtons::Ok, MsgIcon::None);
        return;
    }
    WTABLE dialog(plan_.table(number), true, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PlanTable wanted = dialog.table();
    // The dialog may come back with another number than the one offered, so it is checked again.
    if (plan_.shown(wanted.number)) {
        main_.services().messages->show(this, QStringLiteral("Table %1 is in the plan already.").arg(wanted.number),
                                        QStringLiteral("Add Table"), MsgButtons::Ok, MsgIcon::None);
        return;
    }
    // At the place the plan would give that number.
    const PlanTable place = plan_.table(wanted.number);
    wanted.x = place.x;
    wanted.y = place.y;
    if (plan_.addTable(wanted))
        showTable(wanted.number);
}

void WPLAN::tableProperties()
{
    TableItem *t = targetTable();
    if (!t)
        return;
    // The number is kept, not the item, which might be gone once the dialog closes. For the same
    // reason the plan is asked again afterwards whether it still shows that table.
    const int number = t->number();
    WTABLE dialog(plan_.table(number), false, this);
    if (dialog.exec() != QDialog::Accepted || !plan_.shown(number))
        return;
    const PlanTable wanted = dialog.table();
    // Only name, shape, seats and keep are handed over; number and place stay out of this edit.
    plan_.setTableProperties(number, {wanted.name, wanted.shape, wanted.seats, wanted.keep});
    showTable(number);
}

void WPLAN::removeTable()
{
    TableItem *t = targetTable();
    if (!t)
        return;
    // Read before the question is asked, so the item is not needed after the message box.
    const int number = t->number();
    const int guests = main_.guestList().guestsAtTable(number);
    // An empty table goes without a question. For a single guest the text says "Its guest", for
    // three "Its 3 guests".
    if (guests > 0) {
        const QString text = QStringLiteral("Remove Table %1?\nIts %2 will have no table.")
                                 .arg(number)
                                 .arg(guests == 1 ? QStringLiteral("guest") : QStringLiteral("%1 guests").arg(guests));
        if (main_.services().messages->show(this, text, QStringLiteral("Remove Table"), MsgButtons::YesNo,
                                            MsgIcon::Question) != MsgAnswer::Yes)
            return;
    }
    plan_.removeTable(number);
}

// Sizes the window to fit the plan and puts it to the right of the main window if there is room,
// otherwise against the right edge of the screen, where it may cover part of the main window.
void WPLAN::placeBesideMain()
{
    QScreen *screen = main_.screen() ? main_.screen() : QApplication::primaryScreen();
    const QRect room = screen->availableGeometry();
    const QRect beside = main_.frameGeometry();
    // As large as the plan at its natural size, within the screen.
    const QRectF plan = scene_->itemsBoundingRect();
    const int wantW = kPoolWidth + int(plan.width()) + 60;
    const int wantH = int(plan.height()) + 120;
    // The room right of the main window when it is enough for a plan, else the screen's.
    const int besideRoom = room.right() - beside.right();
    // On a screen 1920 wide with the main window ending at 1200, 720 are left, which is enough.
    // Ending at 1500 it leaves 420, so the full screen width becomes the limit.
    const int widest = besideRoom >= 640 ? besideRoom : room.width();
    // The lower limits are kept from exceeding the upper ones on a small screen, as std::clamp is
    // undefined when they do.
    const int w = std::clamp(wantW, std::min(640, widest), widest);
    const int h = std::clamp(wantH, 480, std::max(480, room.height() - 40));
    resize(w, h);
    // QRect::right() is the last pixel inside, hence the + 1 here and below. For a window 900 wide
    // beside one that ends at 1500, 2400 is past 1920, so x becomes 1020; it never goes left of
    // the screen's own edge.
    int x = beside.right() + 1;
    if (x + w > room.right() + 1)
        x = std::max(room.left(), room.right() + 1 - w);
    // Level with the main window's top, moved up if the window would run out at the bottom, but
    // not above the screen's top.
    int y = std::clamp(beside.top(), room.top(), std::max(room.top(), room.bottom() - h));
    move(x, y);
}

} // namespace corv
