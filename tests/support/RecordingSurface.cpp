/*
 * Keeps a pen position that print moves right and endLine moves down, recording each print with
 * the font state of that moment.
 */
#include "RecordingSurface.h"

namespace corv::test {

RecordingSurface::RecordingSurface(double width) : width_(width) {}

double RecordingSurface::charWidth(double points) const
{
    // Widths set by a test apply to exactly that size; others use the default.
    auto it = charWidths_.find(points);
    return it != charWidths_.end() ? it->second : points * 12;
}

double RecordingSurface::lineHeight(double points) const
{
    auto it = lineHeights_.find(points);
    return it != lineHeights_.end() ? it->second : points * 20;
}

void RecordingSurface::clearRecord()
{
    prints_.clear();
    lineEnds_ = 0;
}

void RecordingSurface::print(std::string_view text)
{
    prints_.push_back({x_, y_, std::string(text), fontName_, size_, bold_, underline_});
    // Three characters at 12 points move x by 3 * 144 = 432 twips by default.
    x_ += textWidth(text);
}

void RecordingSurface::endLine()
{
    ++lineEnds_;
    x_ = 0;
    y_ += lineHeight(size_);
}

double RecordingSurface::textWidth(std::string_view text)
{
    return double(text.size()) * charWidth(size_);
}

} // namespace corv::test
