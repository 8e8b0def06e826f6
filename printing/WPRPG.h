// The page range dialog: which pages of the report to print.
#pragma once

#include <QDialog>

class QLineEdit;

namespace corv {

struct Services;

struct PrintValues;

class WPRPG : public QDialog {
    Q_OBJECT
public:
    // Presets the range 1 to pageCount. On OK with a valid range it stores it in
    // `values`; Cancel stores printToPage 0.
    WPRPG(int pageCount, PrintValues &values, Services &services, QWidget *parent = nullptr);

    void reject() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void confirm();

    int pageCount_;
    PrintValues &values_;
    QLineEdit *fpg_;
    QLineEdit *tpg_;
    Services &services_;
};

} // namespace corv
