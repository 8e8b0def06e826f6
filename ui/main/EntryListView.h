// A sorted list of the main window: fixed-pitch lines in rows as tall as the
// drag rule assumes (only the rows on screen are laid out), a drag of the selected entry on a press, Enter acting like
// a double click.
#pragma once

#include "ui/main/FixedRowView.h"

#include <QPoint>

namespace corv {

class ListDropHandler;

class EntryListView : public FixedRowView {
    Q_OBJECT
public:
    EntryListView(const QString &tag, int rowPixels, QWidget *parent = nullptr);

    const QString &tag() const { return tag_; }
    void setDropHandler(ListDropHandler *handler) { handler_ = handler; }
    // The selected row, or -1.
    int selectedRow() const;
    void selectRow(int row);
    void clearSelectedRow();

signals:
    void changeRequested(); // double click or Enter
    void dragStarting();    // a drag of the selected entry is about to begin

protected:
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void startEntryDrag();

    QString tag_;
    ListDropHandler *handler_ = nullptr;
    QString dragOverTag_;
    QPoint pressPos_;
    bool pressed_ = false;
};

} // namespace corv
