// The unseated pool of the table plan as an item model: the guests without a
// table, in list order, narrowed by a filter with Find's matching. It follows the
// guest list row by row; only a new filter or a new list builds it again.
#pragma once

#include "model/GuestList.h"
#include "ui/main/WildcardMatch.h"

#include <QAbstractListModel>
#include <QColor>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corv {

class PoolModel : public QAbstractListModel, private GuestListObserver {
    Q_OBJECT
public:
    explicit PoolModel(GuestList &list, QObject *parent = nullptr);
    ~PoolModel() override;

    // Typed text as Find takes it: blanks around it dropped, a "*" added at the end.
    void setFilter(const QString &text);
    // Colours each guest by meal (the decoration), or none when empty.
    void setMealColours(std::function<QColor(const std::string &mealField)> colourOf);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The guest's position in the list, and its name field.
    int positionAt(int row) const { return rows_[size_t(row)]; }
    std::string nameAt(int row) const;
    int rowOfName(const std::string &nameField) const;

signals:
    // An operation on the list ended, or a new list came: counts may differ.
    void poolChanged();

private:
    void operationDone() override { emit poolChanged(); }
    void lineAboutToBeRemoved(ListKind kind, int position) override;
    void lineRemoved(ListKind kind, int position) override;
    void lineInserted(ListKind kind, int position) override;
    void lineReplaced(ListKind kind, int position) override;
    void linesReplaced(ListKind kind, int first, int last) override;
    void listAboutToBeReplaced() override;
    void listReplaced() override;

    bool belongs(std::string_view line) const;
    void fill();
    void shift(int from, int by);
    // The row holding `position`, or where it would go.
    size_t lowerRow(int position) const;

    GuestList &list_;
    std::vector<int> rows_; // positions of the pool's guests, ascending
    std::optional<WildcardMatch> filter_;
    std::function<QColor(const std::string &)> colourOf_;
};

} // namespace corv
