// The rule for what may be typed into the entry dialog's name field: letters,
// digits and single separators, the separators depending on the list.
#pragma once

#include <string>
#include <string_view>

namespace corv {

enum class NameKey {
    Insert,    // the character goes into the field
    Discard,   // the key is dropped
    NextField, // Enter in the guest list: on to the meal field
    Confirm,   // Enter in the reserve or meal list: validate and commit
};

class NameKeyFilter {
public:
    static constexpr char kEnter = '\r';

    explicit NameKeyFilter(char entryList);

    bool isSeparator(char c) const;
    static bool isOrdinary(char c);

    // The separator flag at an insertion point, `before` and `after` being the
    // field's text on either side of it once any selection is removed. It follows
    // the text rather than the last key, so typing over a selection or in the
    // middle of a name cannot put two separators side by side; a field of fewer
    // than two characters clears it.
    bool separatorFlag(std::string_view before, std::string_view after) const;

    // One typed character (kEnter for Enter; any byte, Backspace included).
    NameKey judge(char c, std::string_view before, std::string_view after) const;

    // Text arriving in one piece (a paste): each character is judged as if typed
    // in turn; what survives, in order.
    std::string filterInsertion(std::string_view before, std::string_view text, std::string_view after) const;

    // The status-line hint of the name field.
    const char *hint() const;

private:
    char list_;
};

} // namespace corv
