// The font state of a drawing surface: the name, size, bold and underline the
// report drawing set, and the fixed-pitch font they stand for, made again only
// after a change (fontconfig is asked once per change, not once per text).
#pragma once

#include <QFont>

#include <optional>
#include <string>

namespace corv {

class SurfaceFont {
public:
    SurfaceFont(std::string name, double points) : name_(std::move(name)), points_(points) {}

    void setName(const std::string &name);
    void setSize(double points);
    void setBold(bool on);
    void setUnderline(bool on);
    double size() const { return points_; }

    // Fixed-pitch whatever the substitute for the name.
    const QFont &font() const;

private:
    std::string name_;
    double points_;
    bool bold_ = false;
    bool underline_ = false;
    mutable std::optional<QFont> font_;
};

} // namespace corv
