// Where a window reopens: the place and size it was last closed at, as long as
// that is no smaller than the window's smallest size and lies on a screen that
// is still there; a place partly off the screens is pulled back onto one.
#pragma once

#include <optional>
#include <vector>

namespace corv {

struct PlaceBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PlaceBox &) const = default;
};

struct SavedPlace {
    PlaceBox normal; // the place when not maximised
    bool maximised = false;
};

struct RestoredPlace {
    PlaceBox normal;
    bool maximised = false;
    bool operator==(const RestoredPlace &) const = default;
};

// saved: what was stored (nothing when never stored); screens: the usable area
// of each screen there is now, the primary first; smallestWidth/Height: the
// window's smallest size. Nothing when the window opens at its first place.
std::optional<RestoredPlace> restoredPlace(const std::optional<SavedPlace> &saved, const std::vector<PlaceBox> &screens,
                                           int smallestWidth, int smallestHeight);

} // namespace corv
