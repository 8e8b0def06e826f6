#pragma once

#include "platform/DateService.h"

namespace corv {

// Today's date from the system clock.
class QtDateService : public DateService {
public:
    CalendarDate today() const override;
};

} // namespace corv
