// How one table of the plan is drawn: its number, name, shape, seats and place.
#pragma once

#include <string>

namespace corv {

struct TableLook {
    int number = 0;
    std::string name; // UTF-8, may be empty
    bool round = true;
    int seats = 10;
    int x = 0; // the table's centre in centimetres from the room's top-left corner
    int y = 0;
};

} // namespace corv
