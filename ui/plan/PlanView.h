// The canvas of the table plan: shows the room, takes dropped guests onto its
// tables, zooms and pans, and lets the keyboard walk the tables and their guests.
#pragma once

#include <QGraphicsView>

namespace corv {

class PlanMoves;
class PlanScene;
class TableItem;

class PlanView : public QGraphicsView {
    Q_OBJECT
public:
    PlanView(PlanScene *scene, PlanMoves &moves, QWidget *parent = nullptr);

    PlanScene *planScene() const { return scene_; }

    void zoomIn();
    void zoomOut();
    void fit();
    qreal zoom() const;

    // Moves the keyboard's place to the next table, guest: ±1.
    void stepTable(int by);
    void stepGuest(int by, bool extend);

signals:
    // Enter on a table.
    void propertiesRequested();
    // A digit typed (or 0 when none) to seat the selected guests at a table chosen by number.
    void seatRequested(int firstDigit);
    void unseatRequested();
    void zoomChanged();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void scaleBy(qreal factor);
    void setHint(TableItem *table, bool taken);
    void showCurrent();

    PlanScene *scene_;
    PlanMoves &moves_;
    int hinted_ = 0; // the table showing whether a drop is taken
};

} // namespace corv
