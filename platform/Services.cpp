#include "platform/Services.h"

#include "platform/QtDateService.h"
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
    Services &s = services();
    if (!s.messages)
        s.messages = &messages;
    if (!s.date)
        s.date = &date;
}

} // namespace corv
