#include "ui/main/MainLayout.h"

#include <algorithm>
#include <array>

namespace corv {

namespace {

// Each edge moves by whole shares of the extra room: the width (all of it, or
// one of its two halves, for a pair of buttons under one list) and the height
// (the guest list's share, the lower lists' share).
struct Growth {
    int leftByWidth = 0, leftByHalf = 0;
    int widthByWidth = 0, widthByHalf = 0, widthByRest = 0;
    int topByGuest = 0, topByLower = 0;
    int heightByGuest = 0, heightByLower = 0;
};

struct Entry {
    std::string_view name;
    TwipsBox first;
    Growth growth;
};

const std::array kEntries = {
    Entry{"pframe", {240, -120, 9255, 6615}, {.widthByWidth = 1, .heightByGuest = 1, .heightByLower = 1}},
    Entry{"Label1", {120, 120, 7335, 255}, {.widthByWidth = 1}},
    Entry{"glist", {120, 360, 7335, 2940}, {.widthByWidth = 1, .heightByGuest = 1}},
    Entry{"Command3", {3840, 360, 90, 2895}, {.heightByGuest = 1}},
    Entry{"Command4", {6600, 360, 90, 2895}, {.heightByGuest = 1}},
    Entry{"gAdd", {120, 3285, 3855, 375}, {.widthByHalf = 1, .topByGuest = 1}},
    Entry{"gDelete", {3960, 3285, 3495, 375}, {.leftByHalf = 1, .widthByRest = 1, .topByGuest = 1}},
    Entry{"Label2", {120, 3720, 1455, 255}, {.topByGuest = 1}},
    Entry{"rlist", {120, 3960, 3855, 2220}, {.widthByWidth = 1, .topByGuest = 1, .heightByLower = 1}},
    Entry{"rAdd", {120, 6150, 1935, 375}, {.widthByHalf = 1, .topByGuest = 1, .topByLower = 1}},
    Entry{"rDelete", {2040, 6150, 1935, 375}, {.leftByHalf = 1, .widthByRest = 1, .topByGuest = 1, .topByLower = 1}},
    Entry{"Label3", {4200, 3975, 615, 255}, {.leftByWidth = 1, .topByGuest = 1}},
    Entry{"mlist", {4200, 4320, 3135, 1860}, {.leftByWidth = 1, .topByGuest = 1, .heightByLower = 1}},
    Entry{"mAdd", {4200, 6180, 1575, 345}, {.leftByWidth = 1, .topByGuest = 1, .topByLower = 1}},
    Entry{"mDelete", {5760, 6180, 1575, 345}, {.leftByWidth = 1, .topByGuest = 1, .topByLower = 1}},
    Entry{"Frame2", {7800, 240, 1335, 6255}, {.leftByWidth = 1}},
};

} // namespace

const std::vector<std::string_view> &MainLayout::controls()
{
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> v;
        for (const Entry &e : kEntries)
            v.push_back(e.name);
        return v;
    }();
    return names;
}

int MainLayout::guestShare(int extraHeight)
{
    return std::max(0, extraHeight) * 3 / 5;
}

std::optional<TwipsBox> MainLayout::place(std::string_view name, ExtraRoom extra)
{
    const auto found =
        std::find_if(kEntries.begin(), kEntries.end(), [name](const Entry &e) { return e.name == name; });
    if (found == kEntries.end())
        return std::nullopt;
    // Shares are taken in whole pixels, so a control at the first size lands on
    // exactly the pixels it had, and a grown one on whole pixels beside it.
    const int width = std::max(0, extra.width);
    const int height = std::max(0, extra.height);
    const int half = width / 2;
    const int rest = width - half;
    const int guest = guestShare(height);
    const int lower = height - guest;
    const Growth &g = found->growth;
    TwipsBox box = found->first;
    box.left += kTwipsPerPixel * (g.leftByWidth * width + g.leftByHalf * half);
    box.width += kTwipsPerPixel * (g.widthByWidth * width + g.widthByHalf * half + g.widthByRest * rest);
    box.top += kTwipsPerPixel * (g.topByGuest * guest + g.topByLower * lower);
    box.height += kTwipsPerPixel * (g.heightByGuest * guest + g.heightByLower * lower);
    return box;
}

} // namespace corv
