// One row of a FixedRowView as a screen reader reads it: a list item named by
// the row's text, with the blank padding of the fixed-pitch columns read as a pause.
#pragma once

#include <QAccessible>
#include <QPointer>

class QModelIndex;

namespace corv {

class FixedRowView;

class ListItemAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    ListItemAccessible(FixedRowView *view, int row);

    // "Ann Smith      Fish     7" is read as "Ann Smith, Fish, 7".
    static QString spokenText(const QString &line);

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    const FixedRowView *view() const { return view_; }

private:
    QModelIndex index() const;

    QPointer<FixedRowView> view_;
    int row_;
};

} // namespace corv
