// The Find dialog: searches the reserve list, then the guest list, for lines that
// match a typed wildcard pattern, and goes to the chosen match in the main window.
#pragma once

#include "model/EditState.h"
#include "model/GuestList.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace corv {

struct Services;

class FindResults;
class FixedRowView;

class WFIND : public QDialog {
    Q_OBJECT
public:
    // goTo selects the position in the main window's guest or reserve list and
    // gives that list the focus; it is called once the dialog has closed itself.
    using GoTo = std::function<void(ListKind, int)>;

    struct Match {
        ListKind list;
        int position;
    };

    WFIND(GuestList &list, EditState &state, GoTo goTo, Services &services, QWidget *parent = nullptr);

    // Where each line of flist came from, line by line.
    const std::vector<Match> &matches() const { return matches_; }

public slots:
    void search();
    void goToMatch();

    // The dialog's size when it opens, which is also its smallest.
    static QSize firstSize();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    GuestList &list_;
    EditState &state_;
    GoTo goTo_;
    std::vector<Match> matches_;

    FixedRowView *flist_ = nullptr;
    FindResults *results_ = nullptr;
    QLabel *label1_ = nullptr;
    QLineEdit *findname_ = nullptr;
    QPushButton *fiFind_ = nullptr;
    QPushButton *fiCancel_ = nullptr;
    Services &services_;
};

} // namespace corv
