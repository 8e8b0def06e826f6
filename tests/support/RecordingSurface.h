// A fixed-width drawing surface for tests: every character of a font size has
// the same width, and every print is recorded with its position and font state.
#pragma once

#include "platform/DrawingSurface.h"

#include <map>
#include <string>
#include <vector>

namespace corv::test {

class RecordingSurface : public DrawingSurface {
public:
    struct Print {
        double x = 0;
        double y = 0;
        std::string text;
        std::string fontName;
        double size = 0;
        bool bold = false;
        bool underline = false;
    };

    // Unless told otherwise a character is 12 twips per point wide (Courier's
    // 0.6 em: 144 twips at 12 points) and a line is 20 twips per point high.
    explicit RecordingSurface(double width = 11520);

    void setWidth(double twips) { width_ = twips; }
    void setCharWidth(double points, double twips) { charWidths_[points] = twips; }
    void setLineHeight(double points, double twips) { lineHeights_[points] = twips; }
    double charWidth(double points) const;
    double lineHeight(double points) const;

    const std::vector<Print> &prints() const { return prints_; }
    int lineEnds() const { return lineEnds_; }
    // Forgets what was recorded; the position and font stay.
    void clearRecord();

    const std::string &fontName() const { return fontName_; }
    double fontSize() const { return size_; }
    bool bold() const { return bold_; }
    bool underline() const { return underline_; }

    double innerWidth() const override { return width_; }
    void setFontName(const std::string &name) override { fontName_ = name; }
    void setFontSize(double points) override { size_ = points; }
    void setBold(bool on) override { bold_ = on; }
    void setUnderline(bool on) override { underline_ = on; }
    double currentX() const override { return x_; }
    void setCurrentX(double twips) override { x_ = twips; }
    double currentY() const override { return y_; }
    void setCurrentY(double twips) override { y_ = twips; }
    void print(std::string_view text) override;
    void endLine() override;
    double textWidth(std::string_view text) override;

private:
    double width_;
    std::map<double, double> charWidths_;
    std::map<double, double> lineHeights_;
    std::vector<Print> prints_;
    int lineEnds_ = 0;
    std::string fontName_;
    double size_ = 12;
    bool bold_ = false;
    bool underline_ = false;
    double x_ = 0;
    double y_ = 0;
};

} // namespace corv::test
