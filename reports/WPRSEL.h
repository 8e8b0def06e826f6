// The report dialog: which report, its heading, and the table range or meal of
// the grouped reports. It records the choice in the shared ReportSelection.
#pragma once

#include "model/GuestList.h"
#include "reports/ReportTypes.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corv {

struct Services;

class WPRSEL : public QDialog {
    Q_OBJECT
public:
    WPRSEL(GuestList &list, ReportSelection &selection, Services &services, QWidget *parent = nullptr);

    // Seating Wishes can be chosen only when the plan holds a wish.
    void setWishesToReport(bool any);

    // Esc and closing the dialog are Cancel.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void fillFromList();
    void applyFieldEnabling();
    void optionClicked(int index);
    void ok();
    // Puts the focus on ftable and reports a bad range; the dialog stays open.
    void refuseRange(const QString &text);

    GuestList &list_;
    ReportSelection &selection_;

    QLineEdit *phdr_ = nullptr;
    QButtonGroup *prformat_ = nullptr;
    QRadioButton *options_[11] = {}; // the seven reports, then the four seating reports
    QLineEdit *ftable_ = nullptr;
    QLineEdit *ttable_ = nullptr;
    QComboBox *selmeal_ = nullptr;
    QPushButton *pOk_ = nullptr;
    QPushButton *pCancel_ = nullptr;
    Services &services_;
};

} // namespace corv
