// The unseated pool's list: guests dragged from it to a table, and seated guests
// dropped on it to take them off their tables.
#pragma once

#include <QListView>

#include <string>
#include <vector>

namespace corv {

class PlanMoves;
class PoolModel;

class PoolView : public QListView {
    Q_OBJECT
public:
    PoolView(PoolModel *model, PlanMoves &moves, QWidget *parent = nullptr);

    PoolModel *poolModel() const { return pool_; }
    std::vector<std::string> selectedGuests() const;
    void selectGuests(const std::vector<std::string> &names);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    PoolModel *pool_;
    PlanMoves &moves_;
};

} // namespace corv
