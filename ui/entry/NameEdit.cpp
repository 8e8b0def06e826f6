/*
 * Turns the raw input events of a line edit into filtered insertions. Typed characters, pastes and
 * committed input-method text all meet in insertFiltered, which splits the field around the cursor
 * or selection, asks the filter what survives there and inserts that in one piece. Enter inserts
 * nothing and leaves as enterPressed with the filter's verdict. keyTyped goes out before the text
 * changes, so its listeners still see the old content.
 */
#include "ui/entry/NameEdit.h"

#include "platform/Cp1252.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace corv {

NameEdit::NameEdit(char entryList, QWidget *parent) : QLineEdit(parent), filter_(entryList)
{
    // Text dragged in would skip the filter; composed characters arrive as keys.
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void NameEdit::splitAtInsertion(std::string &before, std::string &after) const
{
    const QString t = text();
    int from = cursorPosition();
    int to = from;
    // Selected text belongs to neither half because the insertion will replace it. With the space
    // in "Ann Lee" selected, before is "Ann" and after is "Lee".
    if (hasSelectedText()) {
        from = selectionStart();
        to = selectionEnd();
    }
    before = toCp1252(t.left(from));
    after = toCp1252(t.mid(to));
}

void NameEdit::insertFiltered(const QString &text)
{
    std::string chars;
    chars.reserve(size_t(text.size()));
    // Characters outside ASCII become a zero byte, which the filter discards, so whatever is kept
    // converts back unchanged.
    for (QChar c : text)
        chars.push_back(c.unicode() < 128 ? char(c.unicode()) : '\0');
    std::string before, after;
    splitAtInsertion(before, after);
    const std::string kept = filter_.filterInsertion(before, chars, after);
    // QLineEdit::insert deletes the selection even for an empty string; the test keeps the
    // selection when nothing survives.
    if (!kept.empty())
        insert(QString::fromLatin1(kept));
}

void NameEdit::filteredPaste(QClipboard::Mode mode)
{
    insertFiltered(QGuiApplication::clipboard()->text(mode));
}

void NameEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Dropping the keypad flag lets keypad keys match the same shortcuts as the main ones.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const QString t = event->text();

    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        emit keyTyped();
        // The verdict on Enter depends only on the list, so no surrounding text is passed.
        emit enterPressed(filter_.judge(NameKeyFilter::kEnter, {}, {}));
        return;
    }
    if (event->matches(QKeySequence::Paste) || (key == Qt::Key_V && mods == Qt::ControlModifier) ||
        (key == Qt::Key_Insert && mods == Qt::ShiftModifier)) {
        event->accept();
        emit keyTyped();
        filteredPaste();
        return;
    }
    if (key == Qt::Key_Backspace) {
        event->accept();
        emit keyTyped();
        return;
    }
    // Whatever would put text into the field goes through the filter; the rest
    // (moving, selecting, Delete, copy, cut, undo) is the line edit's own.
    const bool ctrlOnly = mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier);
    // Control characters and Ctrl combinations are left to the line edit. Format characters, such
    // as zero-width joiners, count as text even with Ctrl held, so they meet the filter too.
    if (!t.isEmpty() && t.at(0).category() != QChar::Other_Control &&
        !(ctrlOnly && t.at(0).category() != QChar::Other_Format)) {
        event->accept();
        emit keyTyped();
        insertFiltered(t);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void NameEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Only committed text is used; text still being composed is dropped.
    if (!event->commitString().isEmpty()) {
        emit keyTyped();
        insertFiltered(event->commitString());
    }
    event->accept();
}

void NameEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        // The X11 selection paste.
        if (QGuiApplication::clipboard()->supportsSelection()) {
            // Without this the paste would replace the selection instead of going in at the
            // cursor.
            deselect();
            emit keyTyped();
            filteredPaste(QClipboard::Selection);
        }
        // Accepted even when nothing was pasted, so QLineEdit never runs its own unfiltered
        // middle-button paste.
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void NameEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // Our own menu: the standard one's Paste would insert the clipboard unfiltered.
    auto *menu = new QMenu(this);
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto add = [menu](const char *name, const QString &text, bool enabled, auto slot) {
        QAction *action = menu->addAction(text, slot);
        action->setObjectName(QLatin1String(name));
        action->setEnabled(enabled);
    };
    const bool selected = hasSelectedText();
    add("edit-undo", tr("&Undo"), isUndoAvailable(), [this] { undo(); });
    add("edit-redo", tr("&Redo"), isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add("edit-cut", tr("Cu&t"), selected, [this] { cut(); });
    add("edit-copy", tr("&Copy"), selected, [this] { copy(); });
    add("edit-paste", tr("&Paste"), !QGuiApplication::clipboard()->text().isEmpty(), [this] {
        emit keyTyped();
        filteredPaste();
    });
    // Enabled only with a selection, since del() without one would remove the character after the
    // cursor.
    add("edit-delete", tr("Delete"), selected, [this] { del(); });
    menu->addSeparator();
    add("select-all", tr("Select All"), !text().isEmpty(), [this] { selectAll(); });
    menu->popup(event->globalPos());
    event->accept();
}

void NameEdit::dragEnterEvent(QDragEnterEvent *event)
{
    // Overrides QLineEdit's own handling, as the two drag handlers below do.
    event->ignore();
}

void NameEdit::dragMoveEvent(QDragMoveEvent *event)
{
    event->ignore();
}

void NameEdit::dropEvent(QDropEvent *event)
{
    event->ignore();
}

} // namespace corv
