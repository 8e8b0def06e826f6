// The lists and the reports are drawn in a fixed-pitch face whatever fonts the
// desk has: every character a line can hold is as wide as any other, and the
// list columns sit under their headings. CTest runs this program twice: with the
// machine's fonts, and with CORV_MISLEADING_FONTS=1, a font set-up that answers
// the fixed-pitch names with a proportional face, as some desktops do.
#include "platform/Cp1252.h"
#include "platform/Look.h"
#include "platform/Services.h"
#include "printing/PrinterSurface.h"
#include "reports/PreviewSurface.h"
#include "reports/ReportDrawing.h"
#include "support/InkColumns.h"
#include "ui/main/EntryListView.h"
#include "ui/main/WFORM.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace corv;

namespace {

// Every byte a name, a meal or a heading can hold that Windows-1252 gives a character.
std::vector<std::string> lineCharacters()
{
    std::vector<std::string> all;
    for (int b = 0x20; b <= 0xff; ++b) {
        // Left out: DEL, the five bytes with no character, and the soft hyphen,
        // which text layout draws with no width in any face.
        if (b == 0x7f || b == 0x81 || b == 0x8d || b == 0x8f || b == 0x90 || b == 0x9d || b == 0xad)
            continue;
        all.emplace_back(1, char(b));
    }
    return all;
}

// The first character whose width differs from "M"'s, as "'c' w1 != w2"; empty when none does.
QString unevenCharacter(const std::function<double(const std::string &)> &width)
{
    const double m = width("M");
    for (const std::string &c : lineCharacters()) {
        if (qAbs(width(c) - m) > 1e-6 * m)
            return QStringLiteral("'%1' %2 != 'M' %3").arg(fromCp1252(c)).arg(width(c)).arg(m);
    }
    return QString();
}

bool knownFixedPitch(const QFont &font)
{
    return QFontDatabase::isFixedPitch(QFontInfo(font).family());
}

} // namespace

class TestFixedPitch : public QObject {
    Q_OBJECT
    corv::Services services_;
private slots:
    void initTestCase();
    void listFaces_data();
    void listFaces();
    void reportFaces_data();
    void reportFaces();
    void listColumnsSitUnderTheHeading();
};

void TestFixedPitch::initTestCase()
{
    if (qEnvironmentVariableIntValue("CORV_MISLEADING_FONTS")) {
        // Otherwise this run proves nothing.
        for (const char *name : {"Terminal", "Courier", "Courier New", "monospace"}) {
            QFont asked(QString::fromLatin1(name));
            asked.setStyleHint(QFont::TypeWriter);
            QCOMPARE(QFontInfo(asked).family(), QString("DejaVu Sans"));
        }
    }
}

void TestFixedPitch::listFaces_data()
{
    QTest::addColumn<QString>("view");
    for (const char *name : {"glist", "rlist", "mlist"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestFixedPitch::listFaces()
{
    QFETCH(QString, view);
    GuestList list;
    EditState edit;
    WFORM w(list, edit, services_);
    const QFont font = w.findChild<EntryListView *>(view)->font();
    QVERIFY2(knownFixedPitch(font), qPrintable(QFontInfo(font).family()));
    const QFontMetricsF metrics(font);
    const QString uneven =
        unevenCharacter([&](const std::string &c) { return metrics.horizontalAdvance(fromCp1252(c)); });
    QVERIFY2(uneven.isEmpty(), qPrintable(QFontInfo(font).family() + ": " + uneven));
}

void TestFixedPitch::reportFaces_data()
{
    QTest::addColumn<bool>("printer");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("heading");
    QTest::newRow("preview") << false << false << false;
    QTest::newRow("preview bold") << false << true << false;
    QTest::newRow("preview heading") << false << true << true;
    QTest::newRow("printer") << true << false << false;
    QTest::newRow("printer bold") << true << true << false;
    QTest::newRow("printer heading") << true << true << true;
}

// Measured through the surfaces the reports are drawn on, after the report layout
// chose their fonts.
void TestFixedPitch::reportFaces()
{
    QFETCH(bool, printer);
    QFETCH(bool, bold);
    QFETCH(bool, heading);
    QTemporaryDir dir;
    QPrinter pdf;
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(dir.filePath("faces.pdf"));
    PrinterSurface paper(pdf);
    PreviewSurface preview(QSize(800, 600));
    DrawingSurface *surface = &preview;
    DrawingState state;
    if (printer) {
        QVERIFY(paper.begin());
        surface = &paper;
        state.device = DrawingDevice::Printer;
    }
    computeLayout(*surface, state, {"Corvelantine", "Guest List", "12/22/26"});
    surface->setBold(bold);
    if (heading)
        surface->setFontSize(state.headingSize);
    if (!printer)
        QVERIFY2(knownFixedPitch(preview.currentFont()), qPrintable(QFontInfo(preview.currentFont()).family()));
    const QString uneven = unevenCharacter([&](const std::string &c) { return surface->textWidth(c); });
    QVERIFY2(uneven.isEmpty(), qPrintable(uneven));
    if (printer)
        paper.endJob();
}

// What a user sees: the meal of a guest starts under the word "Meal" of the
// heading above the list, and the table number lies under "Table".
void TestFixedPitch::listColumnsSitUnderTheHeading()
{
    GuestList list;
    EditState edit;
    WFORM w(list, edit, services_);
    list.addMeal("Mmm", 0);
    list.addGuest("Ann", 0, 17);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    auto *heading = w.findChild<QLabel *>("Label1");
    QList<test::InkRun> words = test::inkRuns(heading->grab().toImage(), heading->rect(), 8);
    QCOMPARE(words.size(), 3); // "Guest Name", "Meal", "Table"
    EntryListView *view = w.guestView();
    const QRect row = view->visualRect(view->model()->index(0, 0));
    QList<test::InkRun> fields = test::inkRuns(view->viewport()->grab().toImage(), row, 8);
    QCOMPARE(fields.size(), 3); // "Ann", "Mmm", "17"
    auto inFrame = [&](QWidget *from, QList<test::InkRun> &runs) {
        for (test::InkRun &r : runs) {
            r.left = from->mapTo(w.contentFrame(), QPoint(r.left, 0)).x();
            r.right = from->mapTo(w.contentFrame(), QPoint(r.right, 0)).x();
        }
    };
    inFrame(heading, words);
    inFrame(view->viewport(), fields);

    const double half = QFontMetricsF(view->font()).horizontalAdvance(QLatin1Char('M')) / 2;
    const QString seen = QStringLiteral("Meal %1-%2 over %3, Table %4-%5 over %6-%7, half a character %8 px")
                             .arg(words[1].left)
                             .arg(words[1].right)
                             .arg(fields[1].left)
                             .arg(words[2].left)
                             .arg(words[2].right)
                             .arg(fields[2].left)
                             .arg(fields[2].right)
                             .arg(half);
    QVERIFY2(fields[1].left >= words[1].left - half && fields[1].left < words[1].right - half, qPrintable(seen));
    QVERIFY2(fields[2].left >= words[2].left - half && fields[2].right <= words[2].right + half, qPrintable(seen));
}

// A font set-up like a desktop's that answers fixed-pitch names with a face that
// is not fixed-pitch; fontconfig reads it when the application starts.
static void useMisleadingFonts(const QTemporaryDir &dir)
{
    QFile conf(dir.filePath("fonts.conf"));
    if (!conf.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(conf.fileName()));
    QByteArray text = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                      "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n";
    for (const char *name : {"Terminal", "Courier", "Courier New", "monospace"})
        text += QByteArray("  <match target=\"pattern\"><test name=\"family\" qual=\"any\"><string>") + name +
                "</string></test><edit name=\"family\" mode=\"prepend\" binding=\"strong\">"
                "<string>DejaVu Sans</string></edit></match>\n";
    text += "</fontconfig>\n";
    if (conf.write(text) != text.size() || !conf.flush())
        qFatal("cannot write %s", qPrintable(conf.fileName()));
    qputenv("FONTCONFIG_FILE", conf.fileName().toLocal8Bit());
}

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    if (qEnvironmentVariableIntValue("CORV_MISLEADING_FONTS"))
        useMisleadingFonts(dir);
    QApplication app(argc, argv);
    TestFixedPitch test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_fixedpitch.moc"
