// One table as the plan places it in the room.
#pragma once

#include <string>

namespace corv {

enum class TableShape { Round, Rectangle };

inline constexpr int kPlanNameWidth = 30;
inline constexpr int kDefaultSeats = 10;
inline constexpr int kMaxSeats = 50;
// A table's centre lies within this many centimetres of the room's top-left corner,
// either way: a kilometre, far past any room, and no sum of them can overflow.
inline constexpr int kMaxPlanCoordinate = 100000;

struct PlanTable {
    int number = 0;   // 1-99
    std::string name; // Windows-1252, at most kPlanNameWidth characters; empty: none
    TableShape shape = TableShape::Round;
    int seats = kDefaultSeats; // 1-50
    int x = 0, y = 0;          // the centre, whole centimetres from the room's top-left corner
    bool keep = false;         // re-seating leaves the table as it is
    // Members of the plan file this program does not know, kept to be written back
    // unchanged: the text of a JSON object, empty when there are none.
    std::string extra;

    bool operator==(const PlanTable &) const = default;
};

// Whether every field is in its range (number 1-99, seats 1-50, name width, place).
bool planTableValid(const PlanTable &table);

} // namespace corv
