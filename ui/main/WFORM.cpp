#include "ui/main/WFORM.h"

#include "model/Lines.h"
#include "platform/Cp1252.h"
#include "platform/Look.h"
#include "platform/ShownText.h"
#include "platform/Twips.h"
#include "ui/main/DragCursors.h"
#include "ui/main/DropButton.h"
#include "ui/main/EntryListView.h"
#include "ui/main/FileDrop.h"
#include "ui/main/ListEditor.h"
#include "ui/main/ListModel.h"
#include "ui/main/MainLayout.h"
#include "ui/main/RowFromPointer.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <cmath>

namespace corv {

namespace {

const QString kCaption = QStringLiteral("Corvelantine v2.0");
// The most characters of a recent list's name its File menu item shows.
constexpr qsizetype kRecentNameChars = 60;
const QString kColumnHeading = QStringLiteral("Guest Name") + QString(50, ' ') + QStringLiteral("Meal") +
                               QString(38, ' ') + QStringLiteral("Table");

// A control's place in the content frame, in pixels, with the extra room given.
QRect framePlace(std::string_view name, ExtraRoom extra = {})
{
    const TwipsBox box = MainLayout::place(name, extra).value_or(TwipsBox{});
    return twipsRect(box.left, box.top, box.width, box.height);
}

// The rectangle has already been through twipsRect() in each call, so it goes to setGeometry()
// unscaled.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, QRect twips)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(twips);
    label->setFont(dialogFont());
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A template so that gAdd_ and rAdd_ get a DropButton back without a cast. Button needs a
// constructor taking a caption and a parent.
template <typename Button> Button *makeButton(QWidget *parent, const char *name, const QString &caption, QRect twips)
{
    auto *button = new Button(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(twips);
    button->setFont(dialogFont());
    button->setAutoDefault(false);
    return button;
}

// The list font: fixed-pitch, its advance set so that the meal and table columns
// of a guest line fall under "Meal" and "Table" of the column heading.
QFont alignedListFont()
{
    QFont f = fixedFont(QStringLiteral("Terminal"), 9);
    f.setBold(false);
    const QFontMetricsF heading(dialogFont());
    // Where the two words start in the heading, less the list's frame and text margin.
    const double margin = 4;
    // Pixel offsets of the two words. With an advance a, the errors are mealX - a * kMealColumn
    // and tableX - a * kTableColumn; dividing the sum of the offsets by the sum of the columns
    // makes the two errors cancel out.
    const double mealX = heading.horizontalAdvance(kColumnHeading.left(kColumnHeading.indexOf("Meal"))) - margin;
    const double tableX = heading.horizontalAdvance(kColumnHeading.left(kColumnHeading.indexOf("Table"))) - margin;
    // The advance that misses both by least, as one error balances the other.
    const double wanted = (mealX + tableX) / (kMealColumn + kTableColumn);
    // A hinted face comes in whole pixel sizes: take the nearest, and letter
    // spacing, the same for every character, for the rest.
    const double perPixel = QFontMetricsF(f).horizontalAdvance(QLatin1Char('M')) / QFontInfo(f).pixelSize();
    // For example, a wanted advance of 7.3 with 0.6 per pixel of size gives 12.17, so size 12. The
    // lower limit of 1 is there because Qt does not accept a pixel size of 0.
    f.setPixelSize(std::max(1, int(std::lround(wanted / perPixel))));
    // Has to follow setPixelSize(), as it measures the font at its new size. In the example the
    // advance is about 7.2, leaving 0.1 to add; the spacing is negative when the size was rounded
    // up.
    f.setLetterSpacing(QFont::AbsoluteSpacing, wanted - QFontMetricsF(f).horizontalAdvance(QLatin1Char('M')));
    return f;
}

// rowTwips is converted here, while the rectangle arrives already converted.
EntryListView *makeList(QWidget *parent, const char *name, const QString &tag, int rowTwips, QRect twips,
                        const QFont &font)
{
    auto *view = new EntryListView(tag, twipsToPixels(rowTwips), parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setGeometry(twips);
    view->setFont(font);
    setBackground(view->viewport(), kCyan);
    // An item view fills its area with the palette's Base colour, so that role gets the same cyan
    // as the viewport.
    QPalette pal = view->palette();
    pal.setColor(QPalette::Base, kCyan);
    view->setPalette(pal);
    return view;
}

} // namespace

WFORM::WFORM(GuestList &list, EditState &edit, Services &services, QWidget *parent)
    : QMainWindow(parent), list_(list), edit_(edit),
      ownHistory_(list.history() ? nullptr : std::make_unique<EditHistory>(list)), history_(list.history()),
      services_(services)
{
    setObjectName(QStringLiteral("WFORM"));
    setWindowTitle(kCaption);
    setBackground(this, kLightGrey);

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    setBackground(client_, kLightGrey);
    setCentralWidget(client_);
    client_->installEventFilter(this);

    buildFrame();
    buildMenus();

    guestModel_ = new ListModel(list_, ListKind::Guests, this);
    reserveModel_ = new ListModel(list_, ListKind::Reserves, this);
    mealModel_ = new ListModel(list_, ListKind::Meals, this);
    glist_->setModel(guestModel_);
    rlist_->setModel(reserveModel_);
    mlist_->setModel(mealModel_);

    editor_ = new ListEditor(*this, this);
    list_.addObserver(this);
    history_->addObserver(this);

    // The outer size, borders and caption included, is 9650 x 7250 twips at the
    // screen's top-left corner; the client is what remains inside.
    move(0, 0);
    resize(firstSize());
    // The first size is the smallest: below it the controls would not fit.
    setMinimumSize(firstSize());
    // The lists' extra room is counted from the client's first size, so a status
    // bar that comes with as much more window leaves every control in place.
    firstClient_ = firstSize() - QSize(0, menuBar()->sizeHint().height());
    setAcceptDrops(true);
    resetWindow();
}

// The body runs before the members are destroyed, so history_ is still valid even when it points
// to ownHistory_. list_ has to outlive the window.
WFORM::~WFORM()
{
    history_->removeObserver(this);
    list_.removeObserver(this);
}

void WFORM::buildFrame()
{
    pframe_ = new QFrame(client_);
    pframe_->setObjectName(QStringLiteral("pframe"));
    pframe_->setGeometry(framePlace("pframe"));
    pframe_->setFrameShape(QFrame::NoFrame);
    setBackground(pframe_, kLightGrey);

    const QFont listFont = alignedListFont();

    // The two bars lie behind the guest list: with a substitute list font they
    // would cut through the meal column.
    for (const char *name : {"Command3", "Command4"}) {
        auto *bar = new QPushButton(QStringLiteral(" "), pframe_);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setGeometry(framePlace(name));
        bar->setEnabled(false);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setFlat(true);
        setBackground(bar, Qt::black);
    }

    auto *label1 = makeLabel(pframe_, "Label1", kColumnHeading, framePlace("Label1"));
    label1->setWordWrap(false);
    glist_ = makeList(pframe_, "glist", QStringLiteral("guestlist"), kGuestRowTwips, framePlace("glist"), listFont);
    gAdd_ = makeButton<DropButton>(pframe_, "gAdd", QStringLiteral("&Add a Guest "), framePlace("gAdd"));
    gDelete_ = makeButton<QPushButton>(pframe_, "gDelete", QStringLiteral("&Delete a Guest"), framePlace("gDelete"));
    makeLabel(pframe_, "Label2", QStringLiteral("Reserve Names"), framePlace("Label2"));
    rlist_ = makeList(pframe_, "rlist", QStringLiteral("reslist"), kReserveRowTwips, framePlace("rlist"), listFont);
    rAdd_ = makeButton<DropButton>(pframe_, "rAdd", QStringLiteral("A&dd a Name"), framePlace("rAdd"));
    rDelete_ = makeButton<QPushButton>(pframe_, "rDelete", QStringLiteral("D&elete a Name"), framePlace("rDelete"));
    makeLabel(pframe_, "Label3", QStringLiteral("Meals"), framePlace("Label3"));
    mlist_ = makeList(pframe_, "mlist", QStringLiteral("meallist"), kGuestRowTwips, framePlace("mlist"), listFont);
    mAdd_ = makeButton<QPushButton>(pframe_, "mAdd", QStringLiteral("Add a &Meal"), framePlace("mAdd"));
    mDelete_ = makeButton<QPushButton>(pframe_, "mDelete", QStringLiteral("De&lete a Meal"), framePlace("mDelete"));
    glist_->raise();
    // The lists have no text of their own that says what they hold.
    glist_->setAccessibleName(QStringLiteral("Guest List"));
    rlist_->setAccessibleName(QStringLiteral("Reserve Names"));
    mlist_->setAccessibleName(QStringLiteral("Meals"));

    auto *frame2 = new QFrame(pframe_);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(framePlace("Frame2"));
    frame2->setFrameShape(QFrame::Box);
    setBackground(frame2, kLightGrey);
    buildTotals(frame2);

    // Hidden holders of the two drag cursors.
    auto *icondrag = new QLabel(client_);
    icondrag->setObjectName(QStringLiteral("icondrag"));
    icondrag->setGeometry(twipsRect(0, 600, 255, 435));
    icondrag->setPixmap(dragCursorPixmap());
    icondrag->hide();
    auto *icondrop = new QLabel(client_);
    icondrop->setObjectName(QStringLiteral("icondrop"));
    icondrop->setGeometry(twipsRect(0, 1080, 255, 495));
    icondrop->setPixmap(dropCursorPixmap());
    icondrop->hide();

    // Tab order 1-11: gAdd, gDelete, glist, rAdd, rDelete, rlist, mAdd, mDelete, mlist, cFind, cReport.
    auto *cFind = pframe_->findChild<QPushButton *>(QStringLiteral("cFind"));
    auto *cReport = pframe_->findChild<QPushButton *>(QStringLiteral("cReport"));
    QWidget *order[] = {gAdd_, gDelete_, glist_, rAdd_, rDelete_, rlist_, mAdd_, mDelete_, mlist_, cFind, cReport};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(cFind, &QPushButton::clicked, this, [this] { run(commands_.find); });
    connect(cReport, &QPushButton::clicked, this, [this] { run(commands_.report); });
}

void WFORM::buildTotals(QFrame *frame)
{
    makeLabel(frame, "Label15", QStringLiteral("Totals"), twipsRect(360, 240, 735, 255));
    auto *line1 = new QFrame(frame);
    line1->setObjectName(QStringLiteral("Line1"));
    // The height is one real pixel and not a twips amount, so scaling cannot change it.
    line1->setGeometry(twipsToPixels(360), twipsToPixels(480), twipsToPixels(600), 1);
    setBackground(line1, Qt::black);

    struct Row {
        const char *caption;
        const char *captionName;
        int captionLeft, captionTop, captionWidth;
        const char *valueName;
        int valueTop;
        // Address of the member that receives the new label. refreshTotals() writes to all six
        // without a null test, so each needs its row.
        QLabel **value;
    };
    // Each block is 600 twips below the last, with the value 285 below its caption: 720 and 1005,
    // then 1320 and 1605. A further count needs a row here, a member and a line in
    // refreshTotals().
    const Row rows[] = {
        {"Guests", "Label5", 360, 720, 735, "totgest", 1005, &totgest_},
        {"Tables", "Label6", 360, 1320, 735, "tottable", 1605, &tottable_},
        {"Meals", "Label8", 360, 1920, 735, "totmeal", 2205, &totmeal_},
        {"Reserve", "Label10", 240, 2520, 735, "totres", 2805, &totres_},
        {"No Table", "Label12", 240, 3120, 855, "totnotbl", 3405, &totnotbl_},
        {"No Meal", "Label14", 240, 3720, 735, "totnomeal", 4005, &totnomeal_},
    };
    for (const Row &r : rows) {
        QLabel *caption = makeLabel(frame, r.captionName, QString::fromLatin1(r.caption),
                                    twipsRect(r.captionLeft, r.captionTop, r.captionWidth, 255));
        QLabel *value = makeLabel(frame, r.valueName, QString(), twipsRect(240, r.valueTop, 855, 255));
        // Replaces the top-left alignment that makeLabel() gives.
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFrameShape(QFrame::Box);
        setBackground(value, kYellow);
        // A screen reader reads the count as the value's name (its text), and the
        // caption as the label of that value.
        caption->setBuddy(value);
        *r.value = value;
    }
    // Neither button is kept in a member; buildFrame() finds them by these object names, so a
    // rename has to be made in both places.
    makeButton<QPushButton>(frame, "cFind", QStringLiteral("F&ind"), twipsRect(240, 5040, 855, 495));
    makeButton<QPushButton>(frame, "cReport", QStringLiteral("&Report"), twipsRect(240, 5520, 855, 495));
}

void WFORM::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setFont(dialogFont());
    auto addItem = [this](QMenu *menu, const char *name, const QString &caption, std::function<void()> action) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, std::move(action));
        return a;
    };
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    fileMenu_ = file;
    addItem(file, "mnuNew", QStringLiteral("&New"), [this] { run(commands_.newList); });
    addItem(file, "mnuOpen", QStringLiteral("&Open"), [this] { run(commands_.open); });
    saveItem_ = addItem(file, "mnuSave", QStringLiteral("&Save"), [this] { run(commands_.save); });
    addItem(file, "mnuImport", QStringLiteral("&Import Guests\u2026"), [this] { run(commands_.importGuests); });
    addItem(file, "mnuExport", QStringLiteral("E&xport Lists\u2026"), [this] { run(commands_.exportLists); });
    addItem(file, "mnuFind", QStringLiteral("&Find"), [this] { run(commands_.find); });
    addItem(file, "mnuReport", QStringLiteral("&Report"), [this] { run(commands_.report); });
    file->addSeparator()->setObjectName(QStringLiteral("mnusep1"));
    addItem(file, "mnuExit", QStringLiteral("&Quit"), [this] {
        if (!commands_.quit || commands_.quit()) {
            quitting_ = true;
            close();
        }
    });
    // Edit sits between File and the menus the program added; its mnemonic, T,
    // is taken by no button of the window.
    QMenu *editMenu = bar->addMenu(QStringLiteral("Edi&t"));
    editMenu->setObjectName(QStringLiteral("mnuEdit"));
    undo_ = addItem(editMenu, "mnuUndo", QStringLiteral("&Undo"), [this] { undo(); });
    undo_->setShortcut(QKeySequence::Undo);
    redo_ = addItem(editMenu, "mnuRedo", QStringLiteral("&Redo"), [this] { redo(); });
    redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    historyChanged();

    QMenu *seating = bar->addMenu(QStringLiteral("&Seating"));
    seating->setObjectName(QStringLiteral("mnuSeating"));
    addItem(seating, "mnuSeatUnseated", QStringLiteral("&Seat Guests Without a Table\u2026"),
            [this] { run(commands_.seatUnseated); });
    addItem(seating, "mnuReseatEveryone", QStringLiteral("&Re-seat Everyone\u2026"),
            [this] { run(commands_.reseatEveryone); });
    addItem(seating, "mnuTablePlan", QStringLiteral("Table &Plan"), [this] {
        run(commands_.tablePlan);
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    addItem(help, "mnuGetHelp", QStringLiteral("&Help"), [this] { run(commands_.help); });
    addItem(help, "mnuAbout", QStringLiteral("&About"), [this] { run(commands_.about); });
}

void WFORM::clearRecentItems()
{
    // removeAction() only takes the item out of the menu; its parent, the menu, would keep it
    // alive. Deletion is deferred because the call can come from inside the item's own triggered
    // signal, when openRecent leads to a new list of paths.
    for (QAction *a : std::as_const(recentItems_)) {
        fileMenu_->removeAction(a);
        a->deleteLater();
    }
    recentItems_.clear();
}

void WFORM::setRecentLists(const QStringList &paths)
{
    clearRecentItems();
    if (paths.isEmpty())
        return;
    // The numbered items sit right after Save, set apart by a separator on each side.
    const QList<QAction *> items = fileMenu_->actions();
    const qsizetype afterSave = items.indexOf(saveItem_) + 1;
    QAction *before = afterSave < items.size() ? items.at(afterSave) : nullptr;
    auto insert = [&](QAction *a) {
        fileMenu_->insertAction(before, a);
        recentItems_.append(a);
    };
    auto separator = [&] {
        auto *a = new QAction(fileMenu_);
        a->setSeparator(true);
        insert(a);
    };
    separator();
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString path = paths.at(i);
        // A name from the settings file may be of any length: the menu stays narrow.
        QString name = middleElided(QFileInfo(path).fileName(), kRecentNameChars);
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto *a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name), fileMenu_);
        a->setObjectName(QStringLiteral("mnuRecent%1").arg(i + 1));
        const QString tip = middleElided(QDir::toNativeSeparators(path), kShownChars);
        a->setStatusTip(tip);
        a->setToolTip(tip);
        connect(a, &QAction::triggered, this, [this, path] {
            if (commands_.openRecent)
                commands_.openRecent(path);
        });
        insert(a);
    }
    if (before && !before->isSeparator())
        separator();
}

// Calling an empty std::function would throw, so an unset hook does nothing.
void WFORM::run(const std::function<void()> &command)
{
    if (command)
        command();
}

// Meals leaves the switch for the final return, so every path returns a view. There is no default,
// so that a compiler can warn when a new ListKind is not handled.
EntryListView *WFORM::view(ListKind kind) const
{
    switch (kind) {
    case ListKind::Guests:
        return glist_;
    case ListKind::Reserves:
        return rlist_;
    case ListKind::Meals:
        break;
    }
    return mlist_;
}

void WFORM::refreshTotals()
{
    // Right-aligned in 4, blank-filled; a longer count is shown whole, never cut.
    auto show = [](QLabel *label, int value) {
        // 7 becomes three blanks and "7", while 12345 stays whole. The accessible name goes
        // without the padding.
        label->setText(QString::number(value).rightJustified(4, ' '));
        label->setAccessibleName(QString::number(value));
    };
    show(totgest_, list_.guestCount());
    show(tottable_, list_.tablesInUse());
    show(totmeal_, list_.guestsWithMeal());
    show(totres_, list_.reserveCount());
    show(totnotbl_, list_.guestsWithoutTable());
    show(totnomeal_, list_.guestsWithoutMeal());
}

// Add is off once a list is full and Delete is off while it is empty. Guests have no upper limit
// here, so gAdd_ stays on.
void WFORM::applyButtonRules()
{
    gAdd_->setEnabled(true);
    gDelete_->setEnabled(list_.guestCount() > 0);
    rAdd_->setEnabled(list_.reserveCount() < kMaxReserves);
    rDelete_->setEnabled(list_.reserveCount() > 0);
    mAdd_->setEnabled(list_.mealsOnOffer() < kMaxMeals);
    mDelete_->setEnabled(list_.mealsOnOffer() > 0);
}

// Puts the caption back as well, so any other title has to be set after this call. An ordinary
// edit goes through operationDone(), which leaves the title alone.
void WFORM::resetWindow()
{
    setWindowTitle(kCaption);
    applyButtonRules();
    refreshTotals();
}

// Has the shape of the GoTo callback of WFIND, which runs after that dialog has closed.
void WFORM::goToEntry(ListKind kind, int position)
{
    EntryListView *v = view(kind);
    v->selectRow(position);
    v->setFocus();
}

void WFORM::operationDone()
{
    refreshTotals();
    applyButtonRules();
}

void WFORM::listReplaced()
{
    resetWindow();
}

void WFORM::historyChanged()
{
    // A name from a file may hold an ampersand; it is shown, not taken as a mnemonic.
    auto text = [](const char *verb, const std::string &name) {
        // Only the name has its ampersands doubled, so the verb keeps its mnemonic. A step named
        // "Add" gives "&Undo Add", and an empty name leaves just "&Undo".
        QString t = QString::fromLatin1(verb);
        if (!name.empty())
            t += QLatin1Char(' ') + fromCp1252(name).replace(QLatin1Char('&'), QStringLiteral("&&"));
        return t;
    };
    undo_->setText(text("&Undo", history_->undoName()));
    undo_->setEnabled(history_->canUndo());
    redo_->setText(text("&Redo", history_->redoName()));
    redo_->setEnabled(history_->canRedo());
}

void WFORM::undo()
{
    showPlace(history_->undo());
}

void WFORM::redo()
{
    showPlace(history_->redo());
}

// Does nothing when the step has no entry to show. Unlike goToEntry(), it makes no setFocus()
// call.
void WFORM::showPlace(const EditHistory::Place &place)
{
    if (!place.any || place.position < 0)
        return;
    view(place.kind)->selectRow(place.position);
}

QSize WFORM::firstSize()
{
    return {twipsToPixels(9650 - 120), twipsToPixels(7250 - 120 - 330)};
}

void WFORM::placeControls()
{
    // What the client has beyond its first size goes to the lists; the frame
    // grows by as much, so it stays where it was and centred.
    const QSize extraRoom = client_->size() - firstClient_;
    const ExtraRoom extra{std::max(0, extraRoom.width()), std::max(0, extraRoom.height())};
    for (QWidget *control : pframe_->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        const QByteArray name = control->objectName().toLatin1();
        if (MainLayout::place(std::string_view(name.constData(), size_t(name.size()))))
            control->setGeometry(framePlace(std::string_view(name.constData(), size_t(name.size())), extra));
    }
    pframe_->resize(framePlace("pframe", extra).size());
    const QSize client = client_->size();
    const QSize frame = pframe_->size();
    pframe_->move(client.width() / 2 - frame.width() / 2, client.height() / 2 - frame.height() / 2);
}

bool WFORM::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == client_ && event->type() == QEvent::Resize)
        placeControls();
    return QMainWindow::eventFilter(watched, event);
}

void WFORM::dragEnterEvent(QDragEnterEvent *event)
{
    // Refused, the drag keeps the platform's "no" cursor over the window.
    if (fileDropFrom(event->mimeData()).kind == FileDrop::Kind::None) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void WFORM::dragMoveEvent(QDragMoveEvent *event)
{
    if (fileDropFrom(event->mimeData()).kind == FileDrop::Kind::None) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void WFORM::dropEvent(QDropEvent *event)
{
    const FileDrop drop = fileDropFrom(event->mimeData());
    if (drop.kind == FileDrop::Kind::None) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The questions and dialogs come after the drag has ended, not inside it.
    const auto &command = drop.kind == FileDrop::Kind::ListFile ? commands_.openDropped : commands_.importDropped;
    QTimer::singleShot(0, this, [command, path = drop.path] {
        if (command)
            command(path);
    });
}

void WFORM::closeEvent(QCloseEvent *event)
{
    // After an agreed Quit the question is skipped, and an unset mayClose counts as yes. A refusal
    // keeps the window open and closed() is not emitted.
    if (!quitting_ && commands_.mayClose && !commands_.mayClose()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

} // namespace corv
