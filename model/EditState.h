// State the main window hands to the entry and Find dialogs: the request and the
// positions of the entries being changed, deleted, moved or switched.
#pragma once

#include <string>

namespace corv {

struct EditState {
    char entryMode = 'a';  // 'a' add, 'c' change, 'd' a meal being deleted
    char entryList = 'g';  // 'g' guests, 'r' reserve names, 'm' meals
    bool moveFlag = false; // true while the entry dialog confirms a drag-and-drop move
    std::string moveName;  // columns 1-30 of the moved line
    int selGuest = -1;
    int selReserve = -1;
    int selMeal = -1;
};

} // namespace corv
