#include "ui/main/WindowPlace.h"

#include <algorithm>

namespace corv {

namespace {

long long overlap(const PlaceBox &a, const PlaceBox &b)
{
    const long long w = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
    const long long h = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// Keeps [start, start + length) inside [from, from + room) where it fits, its start on it where not.
int pulledInto(int start, int length, int from, int room)
{
    return std::max(from, std::min(start, from + room - length));
}

} // namespace

std::optional<RestoredPlace> restoredPlace(const std::optional<SavedPlace> &saved, const std::vector<PlaceBox> &screens,
                                           int smallestWidth, int smallestHeight)
{
    if (!saved || screens.empty())
        return std::nullopt;
    const PlaceBox &was = saved->normal;
    // A stored size below the smallest is none this program wrote: keep nothing of it.
    if (was.width < smallestWidth || was.height < smallestHeight)
        return std::nullopt;

    // The screen that shows most of the window; where none shows any, the primary.
    const PlaceBox *screen = &screens.front();
    long long best = 0;
    for (const PlaceBox &s : screens) {
        const long long o = overlap(was, s);
        if (o > best) {
            best = o;
            screen = &s;
        }
    }
    RestoredPlace place;
    place.maximised = saved->maximised;
    PlaceBox &box = place.normal;
    // No larger than the screen, but never below the smallest size.
    box.width = std::max(smallestWidth, std::min(was.width, screen->width));
    box.height = std::max(smallestHeight, std::min(was.height, screen->height));
    if (best == 0) {
        box.left = screen->left;
        box.top = screen->top;
    } else {
        box.left = pulledInto(was.left, box.width, screen->left, screen->width);
        box.top = pulledInto(was.top, box.height, screen->top, screen->height);
    }
    return place;
}

} // namespace corv
