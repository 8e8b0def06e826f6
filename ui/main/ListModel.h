// One of the three lists of the guest list model as a Qt item model. It follows
// the model's change notifications row by row, so editing stays instant on long lists.
#pragma once

#include "model/GuestList.h"

#include <QAbstractListModel>

namespace corv {

class ListModel : public QAbstractListModel, private GuestListObserver {
    Q_OBJECT
public:
    ListModel(GuestList &list, ListKind kind, QObject *parent = nullptr);
    ~ListModel() override;

    ListKind kind() const { return kind_; }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void lineAboutToBeInserted(ListKind kind, int position) override;
    void lineInserted(ListKind kind, int position) override;
    void lineAboutToBeRemoved(ListKind kind, int position) override;
    void lineRemoved(ListKind kind, int position) override;
    void lineReplaced(ListKind kind, int position) override;
    void linesReplaced(ListKind kind, int first, int last) override;
    void listAboutToBeReplaced() override;
    void listReplaced() override;

    GuestList &list_;
    ListKind kind_;
};

} // namespace corv
