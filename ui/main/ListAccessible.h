// What a screen reader sees of a FixedRowView: a list whose children are its
// rows. Rows are made only when asked for and dropped when the rows move, so
// a list of thirty thousand entries costs nothing until someone reads it.
#pragma once

#include <QAccessibleWidget>
#include <QHash>

class QItemSelection;
class QModelIndex;

namespace corv {

class FixedRowView;

class ListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ListAccessible(FixedRowView *view);
    ~ListAccessible() override;

    // Makes Qt ask this class for every FixedRowView; calling it again does nothing.
    static void install();
    // Tell an assistive technology what the user did in the view.
    static void announceSelection(FixedRowView *view, const QItemSelection &selected, const QItemSelection &deselected);
    static void announceCurrent(FixedRowView *view, const QModelIndex &current);

    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

private:
    FixedRowView *view() const;
    void dropRows();

    mutable QHash<int, QAccessible::Id> rows_; // row -> registered row interface
};

} // namespace corv
