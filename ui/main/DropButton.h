// An Add button that takes drops: a reserve name on "Add a Guest", a guest on "Add a Name".
#pragma once

#include <QPushButton>

namespace corv {

class ListDropHandler;

class DropButton : public QPushButton {
    Q_OBJECT
public:
    DropButton(const QString &caption, QWidget *parent = nullptr);
    void setDropHandler(ListDropHandler *handler) { handler_ = handler; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    ListDropHandler *handler_ = nullptr;
};

} // namespace corv
