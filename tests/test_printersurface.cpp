// The printer page keeps each face and each measured text: the print file must
// be the very one a surface that made its font, metrics and string afresh for
// every text writes.
#include "model/GuestList.h"
#include "platform/Cp1252.h"
#include "platform/Look.h"
#include "printing/PrintJob.h"
#include "printing/PrintLoop.h"
#include "printing/PrinterSurface.h"
#include "reports/ReportDrawing.h"
#include "support/SampleLists.h"
#include "support/SampleReports.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace corv;

namespace {

// The plain way: a font and its metrics made and the bytes converted for every
// text and every line end.
class PlainPrinterSurface : public DrawingSurface, public PrintJob {
public:
    explicit PlainPrinterSurface(QPrinter &printer) : printer_(printer) {}
    // Has to succeed before a font is set or a text printed, as those calls need an active
    // painter. Kept out of the constructor so that a failure to open the output can be returned.
    bool begin()
    {
        if (!painter_.begin(&printer_))
            return false;
        painter_.setFont(font());
        return true;
    }
    QFont font() const
    {
        QFont f = fixedFont(QString::fromStdString(name_), points_);
        f.setBold(bold_);
        f.setUnderline(underline_);
        return f;
    }

    double innerWidth() const override { return toTwips(printer_.width()); }
    // painter_ holds its own copy of the font, so each of the four setters hands it a new one.
    // Otherwise print() would measure in the new font and draw in the old.
    void setFontName(const std::string &name) override
    {
        name_ = name;
        painter_.setFont(font());
    }
    void setFontSize(double points) override
    {
        points_ = points;
        painter_.setFont(font());
    }
    void setBold(bool on) override
    {
        bold_ = on;
        painter_.setFont(font());
    }
    void setUnderline(bool on) override
    {
        underline_ = on;
        painter_.setFont(font());
    }
    double currentX() const override { return x_; }
    void setCurrentX(double twips) override { x_ = twips; }
    double currentY() const override { return y_; }
    void setCurrentY(double twips) override { y_ = twips; }
    // A page is broken only for a text that is not empty, on a page with ink, when the line would
    // pass the bottom. With a page of 15000 twips and 240 a line, a line at 14760 still fits and
    // one at 14761 moves. x_ is kept, so the text goes on in the same column. Without ink the text
    // is drawn where it stands, which avoids blank pages.
    void print(std::string_view text) override
    {
        const QString shown = fromCp1252(text);
        const QFontMetricsF metrics(font(), &printer_);
        if (!shown.isEmpty() && inkOnPage_ && y_ + lineAdvance() > toTwips(printer_.height())) {
            printer_.newPage();
            y_ = 0;
            inkOnPage_ = false;
        }
        if (!shown.isEmpty()) {
            painter_.drawText(QPointF(toPixels(x_), toPixels(y_) + metrics.ascent()), shown);
            inkOnJob_ = inkOnPage_ = true;
        }
        x_ += toTwips(metrics.horizontalAdvance(shown));
    }
    // No page is broken here, so empty lines at the end add none.
    void endLine() override
    {
        x_ = 0;
        y_ += lineAdvance();
    }
    // The metrics get the printer so that the advance is in its dots, the unit toTwips() converts
    // from.
    double textWidth(std::string_view text) override
    {
        return toTwips(QFontMetricsF(font(), &printer_).horizontalAdvance(fromCp1252(text)));
    }
    double pageHeight() const override { return toTwips(printer_.height()); }
    // The old pen is put back because texts are drawn with the painter's pen too. A segment never
    // breaks the page, but it counts as ink.
    void drawSegment(double x1, double y1, double x2, double y2) override
    {
        const QPen previous = painter_.pen();
        painter_.setPen(QPen(Qt::black, toPixels(10)));
        painter_.drawLine(QPointF(toPixels(x1), toPixels(y1)), QPointF(toPixels(x2), toPixels(y2)));
        painter_.setPen(previous);
        inkOnJob_ = inkOnPage_ = true;
    }

    void newPage() override
    {
        // Looks at the whole job, not this page: a call before anything is drawn adds no page, but
        // two in a row after that leave an empty one.
        if (inkOnJob_) {
            printer_.newPage();
            inkOnPage_ = false;
        }
        x_ = y_ = 0;
    }
    void endJob() override { painter_.end(); }
    std::string failure() const override { return {}; }

private:
    double lineAdvance() const
    {
        // A point is 20 twips, so 12-point text moves down by 240 twips at most, even if the face
        // asks for 270.
        return std::min(toTwips(QFontMetricsF(font(), &printer_).lineSpacing()), points_ * 20.0);
    }
    double toTwips(double pixels) const { return pixels * 1440.0 / printer_.resolution(); }
    double toPixels(double twips) const { return twips * printer_.resolution() / 1440.0; }

    QPrinter &printer_;
    QPainter painter_;
    std::string name_ = "Courier";
    double points_ = 12;
    bool bold_ = false;
    bool underline_ = false;
    double x_ = 0;
    double y_ = 0;
    // Stays true once set, while inkOnPage_ is cleared with each new page.
    bool inkOnJob_ = false;
    bool inkOnPage_ = false;
};

// The caller owns the printer. Both files get the same settings, document name included, because
// everything but the creation time is compared.
QPrinter *pdfPrinter(const QString &file)
{
    auto *printer = new QPrinter(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    printer->setPageSize(QPageSize(QPageSize::Letter));
    printer->setDocName(QStringLiteral("Guest List"));
    return printer;
}

// The report's lines printed into a PDF file through a surface of the given kind.
template <typename Surface>
void printThrough(const QString &file, const ReportState &report, const ReportTexts &texts, const LineRange &lines)
{
    // Declared before the surface, so the painter is gone before the device it paints on. The test
    // reads the file only after both are destroyed.
    std::unique_ptr<QPrinter> printer(pdfPrinter(file));
    Surface surface(*printer);
    QVERIFY(surface.begin());
    DrawingState state;
    state.device = DrawingDevice::Printer;
    computeLayout(surface, state, texts);
    PrintValues values;
    // The surface goes in twice, once as the page to draw on and once as the job to control.
    const std::string failed = runPrintLoop({report, state, texts, lines}, surface, surface, values, [] {});
    QCOMPARE(QString::fromStdString(failed), QString());
}

// Gives one character for each byte. Bytes from 80 hex up become dots whether char is signed or
// not: as negative values they fail the first test, as large ones the second.
QString shownBytes(const QByteArray &bytes)
{
    QString out;
    for (char c : bytes)
        out += c >= 0x20 && c < 0x7f ? QChar::fromLatin1(c) : QChar('.');
    return out;
}

// The file without its creation time, the one part that differs from run to run.
QByteArray withoutDate(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Latin-1 turns every byte into one character and back, so binary parts of the file come
    // through unchanged.
    QString text = QString::fromLatin1(f.readAll());
    text.replace(QRegularExpression(QStringLiteral("/CreationDate \\([^)]*\\)")), QStringLiteral("/CreationDate ()"));
    return text.toLatin1();
}

} // namespace

class TestPrinterSurface : public QObject {
    Q_OBJECT
private slots:
    void printFileAsWrittenTextByText_data();
    void printFileAsWrittenTextByText();
};

void TestPrinterSurface::printFileAsWrittenTextByText_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("guest list") << int(ReportKind::GuestList);
    QTest::newRow("meal list") << int(ReportKind::MealList);
    QTest::newRow("summary") << int(ReportKind::Summary);
    QTest::newRow("place cards") << int(ReportKind::PlaceCards);
    QTest::newRow("kitchen sheet") << int(ReportKind::KitchenSheet);
}

void TestPrinterSurface::printFileAsWrittenTextByText()
{
    QFETCH(int, kind);
    GuestList list;
    test::fillEveryCharacterList(list);
    const test::SampleReport sample = test::buildSampleReport(list, ReportKind(kind));
    const ReportState &report = sample.report;
    const ReportTexts &texts = sample.texts;
    QVERIFY(report.lineCount > 0);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString kept = dir.filePath(QStringLiteral("kept.pdf"));
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    const LineRange all{1, report.lineCount + 2};
    printThrough<PrinterSurface>(kept, report, texts, all);
    printThrough<PlainPrinterSurface>(plain, report, texts, all);
    const QByteArray expected = withoutDate(plain);
    // Two files that could not be read would be equal, both empty; this keeps them from passing.
    QVERIFY(expected.size() > 1000);
    const QByteArray written = withoutDate(kept);
    // Ends at the first byte that differs, or at the shorter length if one file is the start of
    // the other. Positions count with the creation time taken out.
    if (written != expected) {
        qsizetype at = 0;
        while (at < written.size() && at < expected.size() && written[at] == expected[at])
            ++at;
        QFAIL(qPrintable(QStringLiteral("files of %1 and %2 bytes differ from byte %3: \"%4\", expected \"%5\"")
                             .arg(written.size())
                             .arg(expected.size())
                             .arg(at)
                             .arg(shownBytes(written.mid(at, 40)))
                             .arg(shownBytes(expected.mid(at, 40)))));
    }
}

QTEST_MAIN(TestPrinterSurface)
#include "test_printersurface.moc"
