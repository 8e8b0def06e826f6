/*
 * Asks the user a question in a modal QMessageBox and turns the result into a MsgAnswer. The
 * answer is read in one of two ways: standard buttons by the value exec() returns, the
 * Recover/Discard set by which button object was clicked. A box closed without a choice still gets
 * an answer that fits its button set.
 */
#include "platform/QtMessageService.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace corv {

MsgAnswer QtMessageService::show(QWidget *parent, const QString &text, const QString &title, MsgButtons buttons,
                                 MsgIcon icon)
{
    QMessageBox box(parent);
    // Both stay null for the standard sets; after exec() that decides how the answer is read.
    QPushButton *recover = nullptr;
    QPushButton *discard = nullptr;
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
    case MsgButtons::RecoverDiscardCancel:
        recover = box.addButton(QStringLiteral("&Recover"), QMessageBox::AcceptRole);
        discard = box.addButton(QStringLiteral("&Discard"), QMessageBox::DestructiveRole);
        box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(recover);
        break;
    }
    // Blocks until the box closes. For buttons added with their own text the returned value is
    // opaque, hence the comparison of pointers below.
    const int pressed = box.exec();
    if (recover || discard) {
        // Escape and the window's close button mean "decide later".
        if (box.clickedButton() == recover)
            return MsgAnswer::Recover;
        if (box.clickedButton() == discard)
            return MsgAnswer::Discard;
        return MsgAnswer::Cancel;
    }
    switch (pressed) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    default:
        break;
    }
    // Closing a Yes/No box by the window manager counts as No, Yes/No/Cancel as Cancel.
    if (buttons == MsgButtons::YesNo)
        return MsgAnswer::No;
    if (buttons == MsgButtons::YesNoCancel)
        return MsgAnswer::Cancel;
    // The other button sets have returned by now, so an Ok box answers Ok however it was closed.
    return MsgAnswer::Ok;
}

} // namespace corv
