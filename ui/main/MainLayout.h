// Where each control of the main window's content frame goes: its place at the
// window's first (and smallest) size, in twips, and how the room a larger window
// has beyond that size is shared out among the lists.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace corv {

struct TwipsBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipsBox &) const = default;
};

// The room beyond the first size, in whole device-independent pixels (never less than 0).
struct ExtraRoom {
    int width = 0;
    int height = 0;
};

class MainLayout {
public:
    static constexpr int kTwipsPerPixel = 15;

    // The frame and the controls inside it, in the order they are laid out.
    static const std::vector<std::string_view> &controls();
    // The place of a control (inside the frame; the frame's own place is in the
    // client area before it is centred), or nothing for a name not laid out here.
    static std::optional<TwipsBox> place(std::string_view name, ExtraRoom extra = {});

    // How much of the extra height goes to the guest list; the reserve and meal
    // lists, side by side below it, both get the rest.
    static int guestShare(int extraHeight);
};

} // namespace corv
