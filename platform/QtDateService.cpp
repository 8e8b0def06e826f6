/*
 * Takes the local date from the system clock and splits it into year, month and day.
 */
#include "platform/QtDateService.h"

#include <QDate>

namespace corv {

CalendarDate QtDateService::today() const
{
    const QDate d = QDate::currentDate();
    return {d.year(), d.month(), d.day()};
}

} // namespace corv
