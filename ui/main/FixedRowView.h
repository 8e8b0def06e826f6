// A one-column list view whose rows all have one fixed height. Row geometry is
// plain arithmetic, so inserting, removing or changing a row costs the same on
// a list of ten entries as on one of thirty thousand: only the rows on screen
// are ever looked at or painted.
#pragma once

#include <QAbstractItemView>

namespace corv {

class FixedRowView : public QAbstractItemView {
    Q_OBJECT
public:
    explicit FixedRowView(int rowPixels, QWidget *parent = nullptr);

    int rowPixels() const { return rowPixels_; }
    // Index of the first visible entry.
    int topIndex() const;

    void setModel(QAbstractItemModel *model) override;
    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;
    int sizeHintForRow(int row) const override;
    void doItemsLayout() override;
    void reset() override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    QSize viewportSizeHint() const override;

private:
    int rowCount() const;
    // Rows that fit wholly into the viewport (at least one).
    int fullRows() const;
    int maxTop() const;
    void rowsChanged();

    int rowPixels_;
};

} // namespace corv
