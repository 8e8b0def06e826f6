// A message-box stand-in: records every box asked for and answers from a script.
#pragma once

#include "platform/MessageService.h"
#include "platform/Services.h"

#include <QList>
#include <QString>

namespace corv::test {

struct AskedMessage {
    QString text;
    QString title;
    MsgButtons buttons;
    MsgIcon icon;
};

class ScriptedMessages : public MessageService {
public:
    // Installs itself as the message service of `into`; restores the previous one on destruction.
    explicit ScriptedMessages(Services &into);
    ~ScriptedMessages() override;

    // Answers given in order; when the script runs out, Ok / Yes-No boxes get the
    // first button of the box (Ok, Yes or Recover).
    void script(QList<MsgAnswer> answers) { answers_ = std::move(answers); }
    const QList<AskedMessage> &asked() const { return asked_; }
    void clear()
    {
        asked_.clear();
        answers_.clear();
    }

    MsgAnswer show(QWidget *parent, const QString &text, const QString &title, MsgButtons buttons,
                   MsgIcon icon) override;

private:
    QList<MsgAnswer> answers_;
    QList<AskedMessage> asked_;
    Services &into_;
    MessageService *previous_;
};

} // namespace corv::test
