/*
 * Runs the poppler command-line tools and parses what they write to standard output. The public
 * functions all go through one helper, which turns a failed run into marker text rather than an
 * error, so each caller sees failure in its own result.
 */
#include "support/PdfText.h"

#include <QProcess>
#include <QRegularExpression>

namespace corv::test {

namespace {

// A failed tool gives a marker no page of ours holds, so a comparison fails and shows why.
QString poppler(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started also ends up here, because waitForFinished then returns
    // false.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

int pdfPages(const QString &file)
{
    static const QRegularExpression pages(R"(^Pages:\s+(\d+))", QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = pages.match(poppler("pdfinfo", {file}));
    // The failure marker has no line starting with "Pages:", so a failed run gives -1.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pdfPageText(const QString &file, int page)
{
    return poppler("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), file, "-"});
}

QList<PdfWord> pdfPageWords(const QString &file, int page)
{
    // The raw string needs its own delimiter, because the pattern itself contains a parenthesis
    // followed by a quote.
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QList<PdfWord> words;
    const QString html =
        poppler("pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), file, "-"});
    // A failed run yields no matches and hence an empty list.
    for (const QRegularExpressionMatch &m : word.globalMatch(html)) {
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.append(PdfWord{m.captured(5), QRectF(topLeft, bottomRight)});
    }
    return words;
}

} // namespace corv::test
