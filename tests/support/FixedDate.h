// A date-service stand-in with a fixed day; installs itself while it lives.
#pragma once

#include "platform/DateService.h"
#include "platform/Services.h"

namespace corv::test {

class FixedDate : public DateService {
public:
    explicit FixedDate(CalendarDate date) : date_(date), previous_(services().date) { services().date = this; }
    ~FixedDate() override { services().date = previous_; }
    CalendarDate today() const override { return date_; }

private:
    CalendarDate date_;
    DateService *previous_;
};

} // namespace corv::test
