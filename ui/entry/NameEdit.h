// The entry dialog's name field: every character that reaches it, typed, pasted
// or committed by an input method, passes the name key filter. Drops are refused.
#pragma once

#include "ui/entry/NameKeyFilter.h"

#include <QClipboard>
#include <QLineEdit>

namespace corv {

class NameEdit : public QLineEdit {
    Q_OBJECT
public:
    NameEdit(char entryList, QWidget *parent = nullptr);

    // Clipboard text through the filter, as Ctrl+V, Shift+Insert and the context menu do it.
    void filteredPaste(QClipboard::Mode mode = QClipboard::Clipboard);

signals:
    // A character key (Enter and Backspace included) or a paste reached the field.
    void keyTyped();
    void enterPressed(corv::NameKey action);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Inserts what survives of `text` at the cursor, over any selection.
    void insertFiltered(const QString &text);
    void splitAtInsertion(std::string &before, std::string &after) const;

    NameKeyFilter filter_;
};

} // namespace corv
