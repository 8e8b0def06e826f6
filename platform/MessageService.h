// Modal message boxes, behind an interface so tests can answer them and check
// exactly what was asked.
#pragma once

#include <QString>

class QWidget;

namespace corv {

enum class MsgButtons { Ok, YesNo, YesNoCancel, RecoverDiscardCancel };
enum class MsgIcon { None, Question, Stop };
enum class MsgAnswer { Ok, Yes, No, Cancel, Recover, Discard };

class MessageService {
public:
    virtual ~MessageService() = default;
    // An empty title means the application's title.
    virtual MsgAnswer show(QWidget *parent, const QString &text, const QString &title, MsgButtons buttons,
                           MsgIcon icon) = 0;
};

} // namespace corv
