// Which row a drag over a list selects: the list's own rule, odd as it is (the
// row is rounded from the pointer's height and counted from the row above the top).
#pragma once

namespace corv {

inline constexpr int kGuestRowTwips = 177;
inline constexpr int kReserveRowTwips = 180;

// y: pointer height in twips from the list's top; rowTwips: 177 or 180;
// count > 0 entries; topIndex: first visible entry; current: the selected row or -1.
int rowFromPointer(double y, int rowTwips, int count, int topIndex, int current);

} // namespace corv
