#include "platform/ShownText.h"

#include <algorithm>

namespace corv {

namespace {

const QChar kEllipsis(0x2026);

// Where a cut before `at` leaves no half of a surrogate pair.
qsizetype cutBefore(const QString &text, qsizetype at)
{
    if (at > 0 && at < text.size() && text.at(at - 1).isHighSurrogate())
        --at;
    return at;
}

// Where a cut from `at` on leaves no half of a surrogate pair.
qsizetype cutFrom(const QString &text, qsizetype at)
{
    if (at > 0 && at < text.size() && text.at(at).isLowSurrogate())
        ++at;
    return at;
}

} // namespace

QString shownText(std::string_view utf8, qsizetype maxChars)
{
    // No character takes more than four bytes: this prefix holds more than is shown.
    size_t take = std::min(utf8.size(), size_t(maxChars + 1) * 4);
    // Not in the middle of a character.
    while (take < utf8.size() && take > 0 && (static_cast<unsigned char>(utf8[take]) & 0xC0) == 0x80)
        --take;
    QString text = QString::fromUtf8(utf8.data(), qsizetype(take)).simplified();
    if (text.size() <= maxChars && take == utf8.size())
        return text;
    text.truncate(cutBefore(text, std::min(text.size(), maxChars)));
    return text + kEllipsis;
}

QString middleElided(const QString &text, qsizetype maxChars)
{
    if (text.size() <= maxChars)
        return text;
    const qsizetype kept = std::max<qsizetype>(maxChars - 1, 0);
    const qsizetype head = cutBefore(text, kept / 2);
    const qsizetype tail = cutFrom(text, text.size() - (kept - kept / 2));
    return text.left(head) + kEllipsis + text.mid(tail);
}

QString wrappingTip(const QString &text)
{
    return text.isEmpty() ? text : QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace corv
