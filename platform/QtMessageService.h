#pragma once

#include "platform/MessageService.h"

namespace corv {

// Message boxes as QMessageBox, titled with the application's title when no title is given.
class QtMessageService : public MessageService {
public:
    MsgAnswer show(QWidget *parent, const QString &text, const QString &title, MsgButtons buttons,
                   MsgIcon icon) override;
};

} // namespace corv
