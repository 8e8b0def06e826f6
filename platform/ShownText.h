// Outside text cut to what a window can lay out: a field of a file or a name
// from the settings may be megabytes long, and a label, cell or menu item that
// measures it whole stalls the window. Display only: the data keeps its text.
#pragma once

#include <QString>

#include <string_view>

namespace corv {

// As many characters as a cell or a tooltip shows of a field.
inline constexpr qsizetype kShownChars = 300;

// UTF-8 text as one line (runs of blanks and line breaks as one space), cut
// after maxChars UTF-16 units with "…"; only the start of the text is read.
QString shownText(std::string_view utf8, qsizetype maxChars = kShownChars);

// The text with its middle left out for "…" when it is longer than maxChars
// units, so that both ends stay readable; a character is never split.
QString middleElided(const QString &text, qsizetype maxChars);

// A tooltip of the text that wraps instead of running off the screen (Qt wraps
// rich-text tooltips only).
QString wrappingTip(const QString &text);

} // namespace corv
