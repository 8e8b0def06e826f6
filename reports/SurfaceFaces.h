// The faces a drawing surface draws in: each font and its metrics made once per
// name, size, bold and underline, and the texts drawn in a face laid out once.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QPaintDevice;

namespace corv {

class SurfaceFaces {
public:
    // A text of a face ready to draw: its glyphs with the baseline at y = 0 and
    // the text's left edge at x = 0, and how far it moves the pen.
    struct Text {
        QString shown;
        QList<QGlyphRun> runs;
        double advance = 0;
        // Drawn from `shown` with drawText: on a printer, and where a text layout
        // might not place it the same: underlined, or with control characters or
        // a soft hyphen.
        bool asString = false;
    };

    struct Face {
        std::string name;
        double points = 0;
        bool bold = false;
        bool underline = false;
        QFont font;
        QFontMetricsF metrics{QFont()};
        double ascent = 0;
        double lineSpacing = 0;
        // Texts already laid out, by their Windows-1252 bytes; forgotten as a whole
        // when there are too many.
        QHash<QByteArray, Text> texts;
    };

    // How texts are kept: as glyph runs for a picture, or as strings for a
    // printer, whose engine writes each text into the print file itself.
    enum class Kept { GlyphRuns, Strings };

    // device: the paint device the metrics are for; null for the screen.
    explicit SurfaceFaces(QPaintDevice *device = nullptr, Kept kept = Kept::GlyphRuns) : device_(device), kept_(kept) {}

    // Fixed-pitch whatever the substitute for the name; made on first use.
    Face &face(const std::string &name, double points, bool bold, bool underline);

    // Width in device pixels of text in the face, as QFontMetricsF measures it.
    double width(Face &face, std::string_view bytes);
    // The text laid out in the face; made on first use, then kept. Valid until
    // the next text is laid out.
    const Text &text(Face &face, std::string_view bytes);

private:
    QPaintDevice *device_;
    Kept kept_;
    std::vector<std::unique_ptr<Face>> faces_;
};

} // namespace corv
