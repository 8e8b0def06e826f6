#include "app/Program.h"

#include "listfile/FileCommands.h"
#include "platform/MessageService.h"
#include "platform/Services.h"
#include "reports/WPRT.h"
#include "ui/about/Help.h"
#include "ui/about/ProgramIcon.h"
#include "ui/about/WABOUT.h"
#include "ui/main/WFIND.h"
#include "ui/main/WFORM.h"
#include "ui/seating/ReserveOffer.h"
#include "ui/seating/WSEAT.h"

#include <QApplication>

namespace corv {

Program::Program() = default;
Program::~Program() = default;

bool Program::start()
{
    installQtServices();
    if (!instance_.tryAcquire()) {
        services().messages->show(nullptr, QStringLiteral("Corvelantine Is Already Running"), QString(), MsgButtons::Ok,
                                  MsgIcon::None);
        return false;
    }
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        installHelpKey(*app);
        QApplication::setWindowIcon(programIcon());
    }

    // The About box is loaded before the main window and shown over it once it is up.
    auto about = std::make_unique<WABOUT>();
    loadMainWindow();
    window_->show();
    about->setParent(window_.get(), about->windowFlags());
    about->startCountdown();
    about->exec();
    return true;
}

void Program::loadMainWindow()
{
    window_ = std::make_unique<WFORM>(list_, edit_);
    window_->setWindowIcon(programIcon());
    list_.resetList();
    edit_.moveFlag = false;
    registerHelpFile(QCoreApplication::applicationDirPath() + QStringLiteral("/corvelantine.hlp"));
    files_ = std::make_unique<FileCommands>(list_, window_.get());
    reserveOffer_ = std::make_unique<ReserveOffer>(*window_);
    wireCommands();
    QObject::connect(window_.get(), &WFORM::closed, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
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
    c.save = [this] { files_->save(); };
    c.quit = [this] { return files_->quit(); };
    c.mayClose = [this] { return files_->quit(); };
    c.find = [this, w] {
        if (listIsEmpty())
            return;
        WFIND find(
            list_, edit_, [w](ListKind kind, int position) { w->goToEntry(kind, position); }, w);
        find.exec();
    };
    c.report = [this, w] {
        if (!listIsEmpty())
            openReportWindow(list_, w);
    };
    c.seatUnseated = [this, w] {
        if (list_.guestsWithoutTable() == 0) {
            services().messages->show(w, QStringLiteral("Every guest already has a table."), QStringLiteral("Seating"),
                                      MsgButtons::Ok, MsgIcon::None);
            return;
        }
        WSEAT dialog(list_, {}, w);
        dialog.exec();
    };
    c.about = [w] {
        WABOUT about(w);
        about.exec();
    };
    // The same road as a key typed by the user: one F1 press to the focused widget.
    c.help = [w] { postHelpKey(w); };
    w->setCommands(std::move(c));
}

} // namespace corv
