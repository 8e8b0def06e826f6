// The preview draws a page with one painter, each face made once and each text
// laid out once. What it shows must be what drawing every text on its own with
// QPainter::drawText shows: the same pixels, and every text at the same place.
#include "model/GuestList.h"
#include "platform/Cp1252.h"
#include "platform/Look.h"
#include "platform/Twips.h"
#include "reports/PreviewSurface.h"
#include "reports/ReportDrawing.h"
#include "support/SampleLists.h"
#include "support/SampleReports.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <vector>

using namespace corv;

namespace {

const QSize kPicture = twipsRect(0, 0, 9375, 6495).size();

// The plain way: a painter, a font and its metrics for every text, the bytes
// converted and measured each time.
class PlainSurface : public DrawingSurface {
public:
    // The ratio goes into the pixmap only; size_ stays in logical pixels, so innerWidth() is the
    // same at every ratio and the painters below keep using logical coordinates. clear() has to
    // run here because the contents of a new QPixmap are undefined.
    PlainSurface(QSize size, qreal ratio) : size_(size), picture_(size * ratio)
    {
        picture_.setDevicePixelRatio(ratio);
        clear();
    }
    const QPixmap &picture() const { return picture_; }
    // Empties the page but keeps face, size, bold and underline. textsAtEveryFraction() sets the
    // font once and clears before each page, so it needs this from both surfaces.
    void clear()
    {
        picture_.fill(Qt::white);
        x_ = y_ = 0;
    }
    QFont font() const
    {
        QFont f = fixedFont(QString::fromStdString(name_), points_);
        f.setBold(bold_);
        f.setUnderline(underline_);
        return f;
    }

    double innerWidth() const override { return pixelsToTwips(size_.width()); }
    void setFontName(const std::string &name) override { name_ = name; }
    void setFontSize(double points) override { points_ = points; }
    void setBold(bool on) override { bold_ = on; }
    void setUnderline(bool on) override { underline_ = on; }
    double currentX() const override { return x_; }
    void setCurrentX(double twips) override { x_ = twips; }
    double currentY() const override { return y_; }
    void setCurrentY(double twips) override { y_ = twips; }
    // y_ is the top of the line while drawText() wants the baseline, hence the ascent. x_ moves on
    // by the unrounded advance, so the next text may start between two pixels: from 1500 twips, an
    // advance of 8.5 pixels leads to 1627.5 twips, which is pixel 108.5. The painter is local and
    // has ended before the next call opens its own, as a pixmap takes one painter at a time.
    void print(std::string_view text) override
    {
        const QString s = fromCp1252(text);
        const QFont f = font();
        const QFontMetricsF metrics(f);
        QPainter painter(&picture_);
        painter.setFont(f);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(x_ / 15.0, y_ / 15.0 + metrics.ascent()), s);
        x_ += pixelsToTwips(metrics.horizontalAdvance(s));
    }
    // The font set at this moment decides the height, whatever the texts on the line were drawn
    // in.
    void endLine() override
    {
        x_ = 0;
        y_ += pixelsToTwips(QFontMetricsF(font()).lineSpacing());
    }
    double textWidth(std::string_view text) override
    {
        return pixelsToTwips(QFontMetricsF(font()).horizontalAdvance(fromCp1252(text)));
    }
    void drawSegment(double x1, double y1, double x2, double y2) override
    {
        QPainter painter(&picture_);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(QPointF(x1 / 15.0, y1 / 15.0), QPointF(x2 / 15.0, y2 / 15.0));
    }

private:
    QSize size_;
    QPixmap picture_;
    // pictureTakenMidPageHoldsWhatWasDrawn() sets no font and compares with this starting face and
    // size, so they have to agree with what PreviewSurface starts with.
    std::string name_ = "Courier New";
    double points_ = 11;
    bool bold_ = false;
    bool underline_ = false;
    double x_ = 0;
    double y_ = 0;
};

// Passes every call on and notes where each text starts and ends and what is measured.
class PlaceLog : public DrawingSurface {
public:
    explicit PlaceLog(DrawingSurface &inner) : s_(inner) {}
    // One entry for each print(), endLine() and textWidth(), in call order. Setters and segments
    // leave none; a wrong font shows through a width, a place or the pixels.
    QStringList places;

    double innerWidth() const override { return s_.innerWidth(); }
    void setFontName(const std::string &name) override { s_.setFontName(name); }
    void setFontSize(double points) override { s_.setFontSize(points); }
    void setBold(bool on) override { s_.setBold(on); }
    void setUnderline(bool on) override { s_.setUnderline(on); }
    double currentX() const override { return s_.currentX(); }
    void setCurrentX(double twips) override { s_.setCurrentX(twips); }
    double currentY() const override { return s_.currentY(); }
    void setCurrentY(double twips) override { s_.setCurrentY(twips); }
    // The start is read before the call because print() moves the position. 17 significant digits
    // tell any two different doubles apart. The text goes in with the last arg(), since a later
    // one would take a percent sign and digit inside it for a place marker.
    void print(std::string_view text) override
    {
        const double x = s_.currentX();
        const double y = s_.currentY();
        s_.print(text);
        places << QStringLiteral("%1,%2-%3 \"%4\"")
                      .arg(x, 0, 'g', 17)
                      .arg(y, 0, 'g', 17)
                      .arg(s_.currentX(), 0, 'g', 17)
                      .arg(fromCp1252(text));
    }
    void endLine() override
    {
        s_.endLine();
        places << QStringLiteral("line %1").arg(s_.currentY(), 0, 'g', 17);
    }
    double textWidth(std::string_view text) override
    {
        const double w = s_.textWidth(text);
        places << QStringLiteral("width %1 \"%2\"").arg(w, 0, 'g', 17).arg(fromCp1252(text));
        return w;
    }
    // The base class has an answer of its own, which PlainSurface uses; without this line the log
    // would give that one instead of the wrapped surface's.
    double pageHeight() const override { return s_.pageHeight(); }
    void drawSegment(double x1, double y1, double x2, double y2) override { s_.drawSegment(x1, y1, x2, y2); }

private:
    DrawingSurface &s_;
};

// The first pixel that differs, or an empty text.
QString firstDifference(const QImage &seen, const QImage &expected)
{
    // Sizes come first, since the loops below use one pair of bounds for both pictures.
    if (seen.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(seen.width())
            .arg(seen.height())
            .arg(expected.width())
            .arg(expected.height());
    const QImage a = seen.convertToFormat(QImage::Format_RGB32);
    const QImage b = expected.convertToFormat(QImage::Format_RGB32);
    if (a == b)
        return QString();
    // Goes row by row, so the pixel named is the leftmost in the highest row that differs.
    // Positions are device pixels: 200 at ratio 2 is logical pixel 100. White prints as ffffffff,
    // black as ff000000.
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("pixel %1,%2 is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16)
                    .arg(b.pixel(x, y), 8, 16);
        }
    }
    return QString();
}

// Runs to the end of the longer list, so a missing step is found too: 3 steps seen against 4
// expected reports step 3, counted from 0, as "(nothing)". Both texts go through one arg() call,
// which leaves percent signs inside them alone.
QString firstDifference(const QStringList &seen, const QStringList &expected)
{
    for (qsizetype i = 0; i < qMax(seen.size(), expected.size()); ++i) {
        const QString a = i < seen.size() ? seen[i] : QStringLiteral("(nothing)");
        const QString b = i < expected.size() ? expected[i] : QStringLiteral("(nothing)");
        if (a != b)
            return QStringLiteral("step %1: %2, expected %3").arg(i).arg(a, b);
    }
    return QString();
}

} // namespace

class TestPreviewSurface : public QObject {
    Q_OBJECT
private slots:
    void reportPagesAsDrawnTextByText_data();
    void reportPagesAsDrawnTextByText();
    void textsAtEveryFraction_data();
    void textsAtEveryFraction();
    void pictureTakenMidPageHoldsWhatWasDrawn();
};

// Nine kinds at three ratios make 27 rows. At 1.5 a whole logical pixel can fall on half a device
// pixel, as 101 does on 151.5, so rounding matters there even for whole positions.
void TestPreviewSurface::reportPagesAsDrawnTextByText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("ratio");
    const std::pair<const char *, ReportKind> kinds[] = {
        {"guest list", ReportKind::GuestList},       {"without table", ReportKind::GuestsWithoutTable},
        {"reserve list", ReportKind::ReserveList},   {"table list", ReportKind::TableList},
        {"meal list", ReportKind::MealList},         {"summary", ReportKind::Summary},
        {"place cards", ReportKind::PlaceCards},     {"table cards", ReportKind::TableCards},
        {"kitchen sheet", ReportKind::KitchenSheet},
    };
    for (const auto &[name, kind] : kinds) {
        for (double ratio : {1.0, 1.5, 2.0})
            QTest::addRow("%s, pixel ratio %g", name, ratio) << int(kind) << ratio;
    }
}

// Every page of the report as the preview shows it, paged through twice: the
// second time the texts come from what the faces kept.
void TestPreviewSurface::reportPagesAsDrawnTextByText()
{
    QFETCH(int, kind);
    QFETCH(double, ratio);
    GuestList list;
    test::fillEveryCharacterList(list);
    const test::SampleReport sample = test::buildSampleReport(list, ReportKind(kind));
    const ReportState &report = sample.report;
    const ReportTexts &texts = sample.texts;
    QVERIFY(report.lineCount > 0);

    PreviewSurface preview(kPicture, ratio);
    PlainSurface plain(kPicture, ratio);
    PlaceLog previewLog(preview);
    PlaceLog plainLog(plain);
    // Each surface has its own state, so no measurement of one can reach the other. The column
    // stops are compared here because what computeLayout() logs is cleared before the first page.
    DrawingState previewState;
    DrawingState plainState;
    computeLayout(previewLog, previewState, texts);
    computeLayout(plainLog, plainState, texts);
    QCOMPARE(previewState.columnStops, plainState.columnStops);

    const int step = 25; // the lines the window shows at once
    int pages = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int first = 1; first <= report.lineCount; first += step) {
            preview.clear();
            plain.clear();
            previewLog.places.clear();
            plainLog.places.clear();
            for (int i = first; i < first + step && i <= report.lineCount; ++i) {
                if (report.line(i).code == '*')
                    break;
                drawLine(previewLog, previewState, report.line(i), texts);
                drawLine(plainLog, plainState, report.line(i), texts);
            }
            preview.finish();
            const QString where = QStringLiteral("pass %1, lines from %2: ").arg(pass + 1).arg(first);
            // Places are checked before pixels because the log names the text that went wrong,
            // where the picture gives only a pixel.
            const QString placed = firstDifference(previewLog.places, plainLog.places);
            QVERIFY2(placed.isEmpty(), qPrintable(where + placed));
            const QString shown = firstDifference(preview.picture().toImage(), plain.picture().toImage());
            QVERIFY2(shown.isEmpty(), qPrintable(where + shown));
            ++pages;
        }
    }
    QVERIFY(pages >= 2);
}

void TestPreviewSurface::textsAtEveryFraction_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<double>("ratio");
    for (double ratio : {1.0, 1.5, 2.0}) {
        QTest::addRow("11 pt, ratio %g", ratio) << "Courier New" << 11.0 << false << false << ratio;
        QTest::addRow("11 pt bold, ratio %g", ratio) << "Courier New" << 11.0 << true << false << ratio;
        QTest::addRow("11 pt bold underlined, ratio %g", ratio) << "Courier New" << 11.0 << true << true << ratio;
        QTest::addRow("16 pt bold, ratio %g", ratio) << "Courier New" << 16.0 << true << false << ratio;
    }
    // Faces another desk may answer "Courier New" with; any missing one falls back.
    for (const char *face : {"Courier", "DejaVu Sans Mono", "Noto Mono", "Noto Sans Mono"}) {
        QTest::addRow("%s 11 pt", face) << face << 11.0 << false << false << 1.0;
        QTest::addRow("%s 11 pt bold, ratio 2", face) << face << 11.0 << true << false << 2.0;
    }
}

// Texts start anywhere between two pixels: on a quarter, just short of one, a
// hair past it, so that rounding the start another way shows.
void TestPreviewSurface::textsAtEveryFraction()
{
    QFETCH(QString, face);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(bool, underline);
    QFETCH(double, ratio);
    PreviewSurface preview(kPicture, ratio);
    PlainSurface plain(kPicture, ratio);
    for (DrawingSurface *s : std::initializer_list<DrawingSurface *>{&preview, &plain}) {
        s->setFontName(face.toStdString());
        s->setFontSize(points);
        s->setBold(bold);
        s->setUnderline(underline);
    }
    // In pixels, added to each quarter. For quarter 1 the starts are 100.25, a billionth and 1/128
    // to either side of it, 1/64 above, slightly more than 1/64 below, and 100.55.
    const double hairs[] = {0, 1e-9, -1e-9, 1.0 / 128, -1.0 / 128, 1.0 / 64, -1.0 / 64 - 1e-9, 0.3};
    int drawn = 0;
    // Forty quarters run from pixel 100 to 109.75, ten whole pixels with four phases each. A
    // quarter has its own page with eight lines, one for each hair.
    for (int quarter = 0; quarter < 40; ++quarter) {
        preview.clear();
        plain.clear();
        for (double hair : hairs) {
            // In pixels from a column's left edge; in twips for the surface.
            const double x = 100 + quarter / 4.0 + hair;
            for (DrawingSurface *s : std::initializer_list<DrawingSurface *>{&preview, &plain}) {
                s->setCurrentX(pixelsToTwips(x));
                // The sample has tails below the baseline and, with byte C9, an accented capital
                // in Cp1252. The second text starts wherever the first ended, so an error in the
                // advance shows as a shift.
                s->print("Wg_y|j \xC9");
                s->print(" after");
                s->endLine();
            }
            QCOMPARE(preview.currentY(), plain.currentY());
            ++drawn;
        }
        const QString shown = firstDifference(preview.picture().toImage(), plain.picture().toImage());
        QVERIFY2(shown.isEmpty(), qPrintable(QStringLiteral("quarter %1: ").arg(quarter) + shown));
    }
    QCOMPARE(drawn, 320);

    // Every character, each run a third of a pixel further right than the last.
    preview.clear();
    plain.clear();
    int run = 0;
    for (const std::string &text : test::everyCharacter(24)) {
        for (DrawingSurface *s : std::initializer_list<DrawingSurface *>{&preview, &plain}) {
            // In twips: 150 is pixel 10 and 5 more are a third of a pixel, so run 1 starts at
            // 10.33 and run 3 at 11.
            s->setCurrentX(150 + 5 * run);
            s->print(text);
            s->endLine();
        }
        QCOMPARE(preview.currentY(), plain.currentY());
        ++run;
    }
    const QString shown = firstDifference(preview.picture().toImage(), plain.picture().toImage());
    QVERIFY2(shown.isEmpty(), qPrintable(QStringLiteral("every character: ") + shown));
}

// The window may be covered and shown again before the page is done: the
// picture it shows holds everything drawn so far, and drawing goes on after.
void TestPreviewSurface::pictureTakenMidPageHoldsWhatWasDrawn()
{
    // Nothing is cleared first, so both surfaces have to start out blank. The ratio left out here
    // has to come to 1, or the picture sizes would differ.
    PreviewSurface preview(kPicture);
    PlainSurface plain(kPicture, 1.0);
    for (DrawingSurface *s : std::initializer_list<DrawingSurface *>{&preview, &plain})
        s->print("Mary Smith");
    QString shown = firstDifference(preview.picture().toImage(), plain.picture().toImage());
    QVERIFY2(shown.isEmpty(), qPrintable(shown));
    for (DrawingSurface *s : std::initializer_list<DrawingSurface *>{&preview, &plain}) {
        s->endLine();
        s->print("John Brown");
        s->drawSegment(0, 600, 3000, 600);
    }
    shown = firstDifference(preview.picture().toImage(), plain.picture().toImage());
    QVERIFY2(shown.isEmpty(), qPrintable(shown));
    // Two blank pictures would pass both checks above; this one makes sure that something was
    // drawn.
    QImage blank(preview.picture().toImage().size(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    QVERIFY(!firstDifference(preview.picture().toImage(), blank).isEmpty());
}

// Pixmaps and fonts need a GUI application, which this main creates before the slots run.
QTEST_MAIN(TestPreviewSurface)
#include "test_previewsurface.moc"
