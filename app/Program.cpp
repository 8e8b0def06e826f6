#include "app/Program.h"

#include "app/FileHandoffServer.h"
#include "app/RuntimeFolder.h"
#include "import/CsvCommands.h"
#include "listfile/FileCommands.h"
#include "listfile/RecentLists.h"
#include "platform/MessageService.h"
#include "platform/Services.h"
#include "recovery/RecoveryKeeper.h"
#include "recovery/RecoveryOffer.h"
#include "reports/WPRT.h"
#include "ui/about/Help.h"
#include "ui/about/ProgramIcon.h"
#include "ui/about/WABOUT.h"
#include "ui/main/WFIND.h"
#include "ui/main/WFORM.h"
#include "ui/main/WindowPlaceKeeper.h"
#include "ui/plan/PlanView.h"
#include "ui/plan/WPLAN.h"
#include "ui/seating/ReserveOffer.h"
#include "ui/seating/WSEAT.h"
#include "ui/seating/WishMenu.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include <functional>

namespace corv {

namespace {

constexpr int kListenAtTheLatestMs = 1000;

// Runs a task once, queued after the first paint of a widget.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget *widget, std::function<void()> task) : QObject(widget), task_(std::move(task))
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == parent()) {
            watched->removeEventFilter(this);
            // The filter sees the event before the widget does; the zero timer lets the paint
            // finish first. The task hangs on the widget and is dropped if that goes.
            QTimer::singleShot(0, watched, std::move(task_));
            // Deletion waits for the event loop because this object's own eventFilter is still
            // running.
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> task_;
};

void runAfterFirstPaint(QWidget *widget, std::function<void()> task)
{
    new AfterFirstPaint(widget, std::move(task));
}

} // namespace

// Relies on qt_ being declared before services_ and therefore built first.
Program::Program() : services_(qt_.services()) {}

Program::Program(const Services &services) : services_(services)
{
    const Services &qt = qt_.services();
    if (!services_.messages)
        services_.messages = qt.messages;
    if (!services_.files)
        services_.files = qt.files;
    if (!services_.date)
        services_.date = qt.date;
}

Program::~Program()
{
    // The plan window watches the list and the main window: it goes first.
    delete planWindow_.data();
}

bool Program::start(const QString &file)
{
    const RuntimeFolder runtime = RuntimeFolder::locate();
    if (!runtime.note().isEmpty())
        qWarning("corvelantine: %s", qPrintable(runtime.note()));
    if (runtime.usable()) {
        instance_ = std::make_unique<SingleInstance>(runtime.lockPath());
        if (!instance_->tryAcquire())
            return refuseSecondCopy(runtime.socketPath(), file);
        if (instance_->errorString().isEmpty())
            socketPath_ = runtime.socketPath();
        else
            qWarning("corvelantine: no lock can be made at %s (%s): this copy runs on its own, and a second start "
                     "opens its file in a window of its own",
                     qPrintable(runtime.lockPath()), qPrintable(instance_->errorString()));
    }
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        help_.installKey(*app);
        QApplication::setWindowIcon(programIcon());
    }

    // The About box is loaded before the main window and shown over it once it is up.
    auto about = std::make_unique<WABOUT>();
    loadMainWindow();
    // A second start waits for the socket, so it need not delay the first paint;
    // a window that is not painted (started minimised) still listens soon.
    runAfterFirstPaint(window_.get(), [this] { listenForHandedFiles(); });
    QTimer::singleShot(kListenAtTheLatestMs, window_.get(), [this] { listenForHandedFiles(); });
    if (place_->restore())
        window_->showMaximized();
    else
        window_->show();
    about->setParent(window_.get(), about->windowFlags());
    about->startCountdown();
    about->exec();
    listenForHandedFiles();
    // The file named on the command line comes before any handed over meanwhile;
    // the copies of unsaved changes left by an earlier run are asked about after them.
    if (!file.isEmpty())
        pendingFiles_.prepend(QFileInfo(file).absoluteFilePath());
    recoveryOffer_ = std::make_unique<RecoveryOffer>(recoveryFolder_, *services_.messages, window_.get());
    recoveryOffer_->look();
    openPendingWhenFree();
    return true;
}

bool Program::refuseSecondCopy(const QString &socketPath, const QString &file)
{
    QString text = QStringLiteral("Corvelantine Is Already Running");
    if (!file.isEmpty()) {
        const QString path = QFileInfo(file).absoluteFilePath();
        QString why;
        if (handFileToRunningCopy(socketPath, path, 5000, &why))
            return false;
        // Never passed off as handed over: the user learns that the file is not open.
        qWarning("corvelantine: %s could not be handed to the running copy: %s", qPrintable(path), qPrintable(why));
        text += QStringLiteral("\nCannot Hand Over  '%1'\n %2").arg(QFileInfo(file).fileName(), why);
        exitCode_ = 1;
    }
    services_.messages->show(nullptr, text, QString(), MsgButtons::Ok, MsgIcon::None);
    return false;
}

// For "/usr/bin" the second path becomes "/usr/share/corvelantine/corvelantine.hlp"; it is chosen
// just when it exists and the first does not.
QString Program::helpFileFor(const QString &programFolder)
{
    const QString beside = QDir::cleanPath(programFolder + QStringLiteral("/corvelantine.hlp"));
    const QString installed =
        QDir::cleanPath(programFolder + QStringLiteral("/../share/corvelantine/corvelantine.hlp"));
    if (!QFileInfo::exists(beside) && QFileInfo::exists(installed))
        return installed;
    return beside;
}

void Program::listenForHandedFiles()
{
    if (handoff_)
        return;
    handoff_ = std::make_unique<FileHandoffServer>();
    QObject::connect(handoff_.get(), &FileHandoffServer::fileRequested, handoff_.get(),
                     [this](const QString &path) { openHandedFile(path); });
    if (socketPath_.isEmpty())
        return; // running on its own, as the start said
    // Without the socket the program still runs; a second start then says that
    // its file was not handed over.
    if (!handoff_->listen(socketPath_))
        qWarning("corvelantine: files cannot be handed to this copy: %s", qPrintable(handoff_->errorString()));
}

void Program::openHandedFile(const QString &path)
{
    if (window_) {
        if (window_->isMinimized())
            window_->showNormal();
        window_->raise();
        window_->activateWindow();
    }
    pendingFiles_.append(path);
    openPendingWhenFree();
}

void Program::openPendingWhenFree()
{
    if (opening_ || (pendingFiles_.isEmpty() && !recoveryOffer_) || !window_)
        return;
    // A dialog the user is in (the About box at start-up, a message, the entry
    // dialog) is finished first; the file opens right after it closes.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        QTimer::singleShot(200, handoff_.get(), [this] { openPendingWhenFree(); });
        return;
    }
    opening_ = true;
    while (!pendingFiles_.isEmpty()) {
        const QString path = pendingFiles_.takeFirst();
        if (!recoveredInstead(path))
            files_->openFile(path);
    }
    offerRecoveryOfAll();
    opening_ = false;
}

bool Program::recoveredInstead(const QString &path)
{
    // After start-up a handed list is looked for among the copies left now.
    if (!recoveryOffer_) {
        recoveryOffer_ = std::make_unique<RecoveryOffer>(recoveryFolder_, *services_.messages, window_.get());
        recoveryOffer_->look();
        const bool recovered = recoveryOffer_->offerFor(path, [this](auto &r) { return putRecovered(r); }) ==
                               RecoveryOffer::Outcome::Recovered;
        recoveryOffer_.reset();
        return recovered;
    }
    return recoveryOffer_->offerFor(path, [this](auto &r) { return putRecovered(r); }) ==
           RecoveryOffer::Outcome::Recovered;
}

void Program::offerRecoveryOfAll()
{
    if (!recoveryOffer_)
        return;
    recoveryOffer_->offerAll([this](auto &r) { return putRecovered(r); });
    recoveryOffer_.reset();
}

bool Program::putRecovered(RecoveryOffer::Recovered &recovered)
{
    if (!files_->openRecovered(recovered.listPath, std::move(recovered.state), recovered.planBytes))
        return false;
    recovery_->inherit(recovered.file, std::move(recovered.lock));
    return true;
}

void Program::showRecoveryProblem(const QString &text)
{
    // Out of the way: a line under the lists, the window taller by it so the
    // lists keep their place, gone again once a copy is written. A label, so the
    // menus' status tips pass over it without wiping it.
    QStatusBar *bar = window_->statusBar();
    auto *line = bar->findChild<QLabel *>(QStringLiteral("recoveryProblem"));
    if (!line) {
        bar->setObjectName(QStringLiteral("recoveryStatus"));
        bar->setSizeGripEnabled(false);
        line = new QLabel(bar);
        line->setObjectName(QStringLiteral("recoveryProblem"));
        bar->addWidget(line, 1);
        bar->hide();
    }
    if (text.isEmpty()) {
        if (bar->isVisible())
            window_->resize(window_->width(), window_->height() - bar->height());
        line->clear();
        bar->hide();
        return;
    }
    line->setText(text);
    line->setToolTip(text);
    if (!bar->isVisible()) {
        bar->show();
        window_->resize(window_->width(), window_->height() + bar->sizeHint().height());
    }
}

void Program::loadMainWindow()
{
    window_ = std::make_unique<WFORM>(list_, edit_, services_);
    window_->setWindowIcon(programIcon());
    list_.resetList();
    edit_.moveFlag = false;
    help_.setFile(helpFileFor(QCoreApplication::applicationDirPath()));
    files_ = std::make_unique<FileCommands>(list_, services_, window_.get());
    reserveOffer_ = std::make_unique<ReserveOffer>(*window_);
    wishMenu_ = std::make_unique<WishMenu>(list_, plan_, window_.get());
    reserveOffer_->setMenuExtender([this](QMenu &menu, int position) { wishMenu_->extend(menu, position); });
    recent_ = std::make_unique<RecentLists>();
    files_->setRecentLists(recent_.get());
    files_->setPlan(&plan_);
    report_.tableNames = [this] {
        TableNames names;
        for (int t = 1; t <= kMaxTable; ++t)
            names[size_t(t)] = plan_.placed(t) ? plan_.table(t).name : std::string();
        return names;
    };
    report_.wishes = [this] { return plan_.wishes(); };
    window_->setRecentLists(recent_->paths());
    QObject::connect(recent_.get(), &RecentLists::changed, window_.get(),
                     [this] { window_->setRecentLists(recent_->paths()); });
    csv_ = std::make_unique<CsvCommands>(list_, services_, window_.get());
    csv_->setPlan(&plan_);
    place_ = new WindowPlaceKeeper(window_.get(), RecentLists::defaultSettingsFile(), QStringLiteral("MainWindow"));
    RecoveryKeeper::Hooks hooks;
    hooks.listPath = [this] { return files_->listPath(); };
    hooks.planBytes = [this] { return files_->planBytes(); };
    hooks.showProblem = [this](const QString &text) { showRecoveryProblem(text); };
    recovery_ = std::make_unique<RecoveryKeeper>(list_, recoveryFolder_, std::move(hooks));
    wireCommands();
    QObject::connect(window_.get(), &WFORM::closed, place_, [this] { place_->save(); });
    QObject::connect(window_.get(), &WFORM::closed, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
}

WPLAN *Program::planWindow() const
{
    return planWindow_.data();
}

void Program::showTablePlan()
{
    if (!planWindow_) {
        // Its own top-level window beside the main one, closed with it.
        planWindow_ = new WPLAN(*window_, plan_);
        planWindow_->setWindowIcon(programIcon());
        QObject::connect(window_.get(), &WFORM::closed, planWindow_.data(), &QWidget::close);
        planWindow_->placeBesideMain();
        planWindow_->show();
        planWindow_->canvas()->fit();
    }
    planWindow_->raise();
    planWindow_->activateWindow();
}

bool Program::listIsEmpty() const
{
    return list_.guestCount() == 0 && list_.reserveCount() == 0;
}

void Program::wireCommands()
{
    WFORM *w = window_.get();
    WFORM::Commands c;
    c.newList = [this] { files_->newList(); };
    c.open = [this] { files_->open(); };
    c.openRecent = [this](const QString &path) { files_->openFile(path); };
    c.openDropped = [this](const QString &path) { files_->openFile(path); };
    c.importDropped = [this](const QString &path) { csv_->importFile(path); };
    c.save = [this] { files_->save(); };
    c.importGuests = [this] { csv_->importGuests(); };
    c.exportLists = [this] { csv_->exportLists(); };
    // Ending without saving gives the unsaved changes up: their copy goes too.
    auto quit = [this] {
        if (!files_->quit())
            return false;
        recovery_->discard();
        return true;
    };
    c.quit = quit;
    c.mayClose = quit;
    c.find = [this, w] {
        if (listIsEmpty())
            return;
        WFIND find(
            list_, edit_, [w](ListKind kind, int position) { w->goToEntry(kind, position); }, services_, w);
        find.exec();
    };
    c.report = [this, w] {
        if (!listIsEmpty())
            openReportWindow(list_, report_, reportWindow_, services_, w);
    };
    c.seatUnseated = [this, w] {
        if (list_.guestsWithoutTable() == 0) {
            services_.messages->show(w, QStringLiteral("Every guest already has a table."), QStringLiteral("Seating"),
                                     MsgButtons::Ok, MsgIcon::None);
            return;
        }
        WSEAT dialog(list_, {}, w, &plan_);
        dialog.exec();
    };
    c.reseatEveryone = [this, w] {
        if (list_.guestCount() == 0) {
            services_.messages->show(w, QStringLiteral("There are no guests to seat."), QStringLiteral("Seating"),
                                     MsgButtons::Ok, MsgIcon::None);
            return;
        }
        WSEAT dialog(list_, {}, w, &plan_, SeatingMode::Everyone);
        dialog.exec();
    };
    c.tablePlan = [this] { showTablePlan(); };
    c.about = [w] {
        WABOUT about(w);
        about.exec();
    };
    // The same road as a key typed by the user: one F1 press to the focused widget.
    c.help = [w] { postHelpKey(w); };
    w->setCommands(std::move(c));
}

} // namespace corv
