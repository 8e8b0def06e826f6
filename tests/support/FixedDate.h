// A date-service stand-in with a fixed day; installs itself while it lives.
#pragma once

#include "platform/DateService.h"
#include "platform/Services.h"

namespace corv::test {

class FixedDate : public DateService {
public:
    FixedDate(Services &into, CalendarDate date) : date_(date), into_(into), previous_(into.date) { into_.date = this; }
    ~FixedDate() override { into_.date = previous_; }
    CalendarDate today() const override { return date_; }

private:
    CalendarDate date_;
    Services &into_;
    DateService *previous_;
};

} // namespace corv::test
