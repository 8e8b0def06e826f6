// The Find dialog's result list as an item model: the first 30 columns of every
// matching line, converted from Windows-1252 once, in one block, when the
// results are set; the view asks only for the rows it shows.
#pragma once

#include <QAbstractListModel>

#include <string>
#include <vector>

namespace corv {

class FindResults : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces the results: one line of Windows-1252 text per row (cut or padded to 30).
    void setLines(const std::vector<std::string_view> &lines);
    void clear();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QString names_; // 30 characters per row
    int rows_ = 0;
};

} // namespace corv
