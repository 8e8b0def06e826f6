/*
 * Judges characters by the kind of list and by their neighbours at the insertion point. judge
 * decides on one character, and filterInsertion runs a whole text through it while growing the
 * left-hand side. Only the list letter is stored, so a verdict carries nothing over from earlier
 * keys.
 */
#include "ui/entry/NameKeyFilter.h"

#include "ui/entry/EntryTexts.h"

namespace corv {

NameKeyFilter::NameKeyFilter(char entryList) : list_(entryList) {}

bool NameKeyFilter::isSeparator(char c) const
{
    if (list_ == 'm')
        return c == ' ' || c == '-' || c == '/';
    return c == ' ' || c == '\'' || c == ',';
}

bool NameKeyFilter::isOrdinary(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool NameKeyFilter::separatorFlag(std::string_view before, std::string_view after) const
{
    if (before.size() + after.size() < 2)
        return false;
    return (!before.empty() && isSeparator(before.back())) || (!after.empty() && isSeparator(after.front()));
}

NameKey NameKeyFilter::judge(char c, std::string_view before, std::string_view after) const
{
    if (c == kEnter)
        return list_ == 'g' ? NameKey::NextField : NameKey::Confirm;
    if (isOrdinary(c))
        return NameKey::Insert;
    if (isSeparator(c))
        return separatorFlag(before, after) ? NameKey::Discard : NameKey::Insert;
    return NameKey::Discard;
}

std::string NameKeyFilter::filterInsertion(std::string_view before, std::string_view text, std::string_view after) const
{
    std::string kept;
    std::string left(before);
    for (char c : text) {
        // Each kept character becomes the left neighbour of the next: two spaces and "Lee" after
        // "Ann" keep one space and "Lee".
        if (c == kEnter || judge(c, left, after) != NameKey::Insert)
            continue;
        kept.push_back(c);
        left.push_back(c);
    }
    return kept;
}

const char *NameKeyFilter::hint() const
{
    return list_ == 'm' ? entrytext::kMealNameHint : entrytext::kNameHint;
}

} // namespace corv
