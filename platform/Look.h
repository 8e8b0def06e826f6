// The program's fonts and colours, shared by every window.
#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace corv {

inline const QColor kLightGrey(192, 192, 192);
inline const QColor kDarkGrey(128, 128, 128);
inline const QColor kCyan(0, 255, 255);
inline const QColor kYellow(255, 255, 0);
inline const QColor kAboutPink(255, 128, 128);

// "MS Sans Serif" 8.25 pt bold, or its substitute.
QFont dialogFont();
// The face a fixed-pitch font asked for by name is drawn in: the one fontconfig
// gives for the name when that face is fixed-pitch, else Liberation Mono, DejaVu
// Sans Mono or any other fixed-pitch face the font database knows.
QString fixedFamily(const QString &wanted);
// A font of that face.
QFont fixedFont(const QString &family, double points);

// Background colour of a widget (auto-filled).
void setBackground(QWidget *widget, const QColor &colour);
// A fixed dialog border with no control menu, minimize or maximize box.
void makeFixedDialog(QWidget *window);

} // namespace corv
