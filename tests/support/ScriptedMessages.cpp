#include "support/ScriptedMessages.h"

#include "platform/Services.h"

namespace corv::test {

ScriptedMessages::ScriptedMessages(Services &into) : into_(into), previous_(into.messages)
{
    into_.messages = this;
}

ScriptedMessages::~ScriptedMessages()
{
    into_.messages = previous_;
}

MsgAnswer ScriptedMessages::show(QWidget *, const QString &text, const QString &title, MsgButtons buttons, MsgIcon icon)
{
    asked_.append({text, title, buttons, icon});
    if (!answers_.isEmpty())
        return answers_.takeFirst();
    if (buttons == MsgButtons::RecoverDiscardCancel)
        return MsgAnswer::Recover;
    return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
}

} // namespace corv::test
