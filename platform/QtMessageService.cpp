/*
 * Builds a QMessageBox from the requested text, title, buttons and icon, runs it modally and
 * translates the pressed button into a MsgAnswer. A result that is not Yes, No or Cancel is
 * settled by the set of buttons that was offered, so a Yes/No question is not answered with Ok.
 */
#include "platform/QtMessageService.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace corv {

MsgAnswer QtMessageService::show(QWidget *parent, const QString &text, const QString &title, MsgButtons buttons,
                                 MsgIcon icon)
{
    QMessageBox box(parent);
    // A null title counts as empty too, so passing QString() gives the application's title.
    box.setWindowTitle(title.isEmpty() ? QGuiApplication::applicationDisplayName() : title);
    box.setText(text);
    box.setIcon(icon == MsgIcon::Question ? QMessageBox::Question
                : icon == MsgIcon::Stop   ? QMessageBox::Critical
                                          : QMessageBox::NoIcon);
    switch (buttons) {
    case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    // Reached for the Ok button, and for any result the cases above do not name; the button set
    // decides below.
    default:
        break;
    }
    // Closing a Yes/No box by the window manager counts as No, Yes/No/Cancel as Cancel.
    if (buttons == MsgButtons::YesNo)
        return MsgAnswer::No;
    if (buttons == MsgButtons::YesNoCancel)
        return MsgAnswer::Cancel;
    return MsgAnswer::Ok;
}

} // namespace corv
