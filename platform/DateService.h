// Today's date, behind an interface so tests can fix it.
#pragma once

namespace corv {

struct CalendarDate {
    int year = 2000;
    int month = 1;
    int day = 1;
};

class DateService {
public:
    virtual ~DateService() = default;
    virtual CalendarDate today() const = 0;
};

} // namespace corv
