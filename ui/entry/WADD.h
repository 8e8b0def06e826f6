// The entry dialog: adds guests, reserve names or meals one after another,
// changes one entry, or confirms a drag-and-drop move between the guest list and
// the reserve list. The caller fills EditState, runs exec() and afterwards sets
// moveFlag back to false.
#pragma once

#include "ui/entry/EntryRules.h"
#include "ui/entry/NameKeyFilter.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corv {

struct Services;

class GuestList;
class NameEdit;
struct EditState;

class WADD : public QDialog {
    Q_OBJECT
public:
    WADD(GuestList &list, EditState &state, Services &services, QWidget *parent = nullptr);
    ~WADD() override;

    // The 12-character list name that ends the caption.
    static QString listName(char entryList);

    bool doneFlag() const { return done_; }
    // 'n' when the last validation accepted the entry or found nothing to do.
    char acceptedFlag() const { return accepted_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void applyRequest();
    void prefillChange();

    EntryOutcome confirm();
    void okClicked();
    void doneClicked();
    void nameEnter(NameKey action);
    void tableEnter();
    void mealFocusIn(Qt::FocusReason reason);

    // Shows a field's hint unless the status line shows "Entry ADDED Successfully".
    void showHint(QWidget *field);
    // A key or click in a field replaces "Entry ADDED Successfully" by its hint.
    void replaceAdded(QWidget *field);
    QString hintFor(QWidget *field) const;
    void selectField(EntryField field);
    void focusName();

    GuestList &list_;
    EditState &state_;
    EntryRules rules_;
    const char entryList_;
    const bool change_;
    const bool move_;
    bool done_ = false;
    char accepted_ = 'n';
    bool mealLostFocusToOtherWindow_ = false;

    QLabel *label1_ = nullptr;
    NameEdit *aname_ = nullptr;
    QLabel *acname_ = nullptr;
    QLabel *alblmeal_ = nullptr;
    QComboBox *ameal_ = nullptr;
    QLabel *albltable_ = nullptr;
    QLineEdit *atable_ = nullptr;
    QLabel *label2_ = nullptr;
    QPushButton *aOk_ = nullptr;
    QPushButton *aDone_ = nullptr;
    QPushButton *aCancel_ = nullptr;
    QLabel *astatus_ = nullptr;
    QLabel *image1_ = nullptr;
    Services &services_;
};

} // namespace corv
