// The question that offers a free seat to a reserve name: which table, with
// which meal, and the reserve names to pick from (the first one chosen).
#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

namespace corv {

class WFILL : public QDialog {
    Q_OBJECT
public:
    WFILL(const QString &question, const QStringList &names, QWidget *parent = nullptr);

    // The row picked in the list when Yes was pressed; -1 after No.
    int chosenRow() const { return chosen_; }
    QListWidget *names() const { return names_; }

private:
    QListWidget *names_ = nullptr;
    int chosen_ = -1;
};

} // namespace corv
