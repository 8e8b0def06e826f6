#include "platform/Look.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPalette>
#include <QWidget>

namespace corv {

QFont dialogFont()
{
    // Liberation Sans has the narrow metrics the layouts were drawn for; a plain
    // substitute such as DejaVu Sans would clip captions.
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(8.25);
    f.setBold(true);
    return f;
}

namespace {

// A family fontconfig resolves the name to, if the font database knows that
// face as fixed-pitch; empty otherwise. Aliases such as "Monospace" count as
// fixed-pitch in the database whatever face they stand for, hence the resolving.
QString resolvedFixedFamily(const QString &name)
{
    QFont asked(name);
    asked.setStyleHint(QFont::TypeWriter);
    const QString family = QFontInfo(asked).family();
    return QFontDatabase::isFixedPitch(family) ? family : QString();
}

} // namespace

QString fixedFamily(const QString &wanted)
{
    // A desktop's fontconfig may answer a fixed-pitch name with a face that is
    // not one (Noto Sans Mono), so every candidate is checked, not just flagged.
    QString family = resolvedFixedFamily(wanted);
    if (family.isEmpty())
        family = resolvedFixedFamily(QStringLiteral("Liberation Mono"));
    if (family.isEmpty())
        family = resolvedFixedFamily(QStringLiteral("DejaVu Sans Mono"));
    const QStringList all = QFontDatabase::families();
    for (auto it = all.cbegin(); family.isEmpty() && it != all.cend(); ++it) {
        if (!QFontDatabase::isPrivateFamily(*it))
            family = resolvedFixedFamily(*it);
    }
    return family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont).family() : family;
}

QFont fixedFont(const QString &family, double points)
{
    QFont f(fixedFamily(family));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSizeF(points);
    return f;
}

void setBackground(QWidget *widget, const QColor &colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::Base, colour);
    pal.setColor(QPalette::Button, colour);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

void makeFixedDialog(QWidget *window)
{
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

} // namespace corv
