#include "reports/SurfaceFaces.h"

#include "platform/Cp1252.h"
#include "platform/Look.h"

#include <QTextLayout>

namespace corv {

namespace {

// Enough for the texts of several pages in one face, small enough to hold little memory.
constexpr qsizetype kKeptTexts = 1024;

// Control characters and the soft hyphen: drawText and a text layout need not
// agree on how to show them.
bool drawnAsString(std::string_view bytes, bool underline)
{
    // Qt places an underline from its own rounding of the start; drawText keeps it exact.
    if (underline)
        return true;
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b == 0x7f || b == 0x81 || b == 0x8d || b == 0x8f || b == 0x90 || b == 0x9d || b == 0xad)
            return true;
    }
    return false;
}

} // namespace

SurfaceFaces::Face &SurfaceFaces::face(const std::string &name, double points, bool bold, bool underline)
{
    for (const auto &f : faces_) {
        if (f->points == points && f->bold == bold && f->underline == underline && f->name == name)
            return *f;
    }
    auto f = std::make_unique<Face>();
    f->name = name;
    f->points = points;
    f->bold = bold;
    f->underline = underline;
    f->font = fixedFont(QString::fromStdString(name), points);
    f->font.setBold(bold);
    f->font.setUnderline(underline);
    f->metrics = device_ ? QFontMetricsF(f->font, device_) : QFontMetricsF(f->font);
    f->ascent = f->metrics.ascent();
    f->lineSpacing = f->metrics.lineSpacing();
    faces_.push_back(std::move(f));
    return *faces_.back();
}

double SurfaceFaces::width(Face &face, std::string_view bytes)
{
    return text(face, bytes).advance;
}

const SurfaceFaces::Text &SurfaceFaces::text(Face &face, std::string_view bytes)
{
    const QByteArray key = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    const auto found = face.texts.constFind(key);
    if (found != face.texts.cend())
        return *found;
    if (face.texts.size() >= kKeptTexts)
        face.texts.clear();

    Text t;
    t.shown = fromCp1252(bytes);
    if (kept_ == Kept::Strings || drawnAsString(bytes, face.underline)) {
        t.asString = true;
        t.advance = face.metrics.horizontalAdvance(t.shown);
    } else {
        QTextLayout layout(t.shown, face.font, device_);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setAlignment(Qt::AlignLeft);
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        // Otherwise the glyphs are shaped a second time for glyphRuns().
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        t.advance = line.isValid() ? line.horizontalAdvance() : 0;
        // Baseline and left edge at the origin, as drawText places a text.
        const QPointF origin = line.isValid() ? QPointF(line.x(), line.y() + line.ascent()) : QPointF();
        t.runs = layout.glyphRuns();
        for (QGlyphRun &run : t.runs) {
            QList<QPointF> positions = run.positions();
            for (QPointF &p : positions)
                p -= origin;
            run.setPositions(positions);
        }
    }
    // The key must own its bytes before it is kept.
    return *face.texts.insert(QByteArray(bytes.data(), qsizetype(bytes.size())), std::move(t));
}

} // namespace corv
