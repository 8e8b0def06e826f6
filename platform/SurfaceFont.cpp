/*
 * Collects font settings and builds the QFont only when it is asked for. Each setter stores its
 * value and drops the cached font, so several changes in a row cost one rebuild, at the next
 * font() call.
 */
#include "platform/SurfaceFont.h"

#include "platform/Look.h"

namespace corv {

void SurfaceFont::setName(const std::string &name)
{
    name_ = name;
    font_.reset();
}

void SurfaceFont::setSize(double points)
{
    points_ = points;
    font_.reset();
}

void SurfaceFont::setBold(bool on)
{
    bold_ = on;
    font_.reset();
}

void SurfaceFont::setUnderline(bool on)
{
    underline_ = on;
    font_.reset();
}

const QFont &SurfaceFont::font() const
{
    if (!font_) {
        QFont f = fixedFont(QString::fromStdString(name_), points_);
        f.setBold(bold_);
        f.setUnderline(underline_);
        font_ = f;
    }
    // The reference holds only until the next setter call, which destroys the cached font.
    return *font_;
}

} // namespace corv
