#include "platform/Services.h"

#include "platform/QtDateService.h"
#include "platform/QtFileDialogService.h"
#include "platform/QtMessageService.h"

namespace corv {

Services &services()
{
    static Services instance;
    return instance;
}

void installQtServices()
{
    static QtMessageService messages;
    static QtDateService date;
    static QtFileDialogService files;
    Services &s = services();
    if (!s.messages)
        s.messages = &messages;
    if (!s.date)
        s.date = &date;
    if (!s.files)
        s.files = &files;
}

} // namespace corv
