#include "app/Program.h"

#include "platform/MessageService.h"
#include "platform/Services.h"
#include "ui/main/WFORM.h"

namespace corv {

Program::Program() = default;
Program::~Program() = default;

bool Program::start()
{
    installQtServices();
    if (!instance_.tryAcquire()) {
        services().messages->show(nullptr, QStringLiteral("Corvelantine Is Already Running"), QString(),
                                  MsgButtons::Ok, MsgIcon::None);
        return false;
    }
    loadMainWindow();
    window_->show();
    return true;
}

void Program::loadMainWindow()
{
    window_ = std::make_unique<WFORM>(list_, edit_);
    list_.resetList();
    edit_.moveFlag = false;
    wireCommands();
}

void Program::wireCommands()
{
    WFORM::Commands c;
    window_->setCommands(std::move(c));
}

} // namespace corv
