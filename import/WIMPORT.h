// The import dialog: the file's first rows in a table, which column holds what,
// the separator and encoding found (changeable), and before anything changes the
// plan: what will be added and every row refused or changed, with its reason.
#pragma once

#include "import/CsvReader.h"
#include "import/ImportColumns.h"
#include "import/ImportPlan.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace corv {

struct Services;

class GuestList;

class WIMPORT : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPreviewRows = 20;

    // Reads the bytes at once; check readOk() before showing the dialog.
    WIMPORT(const GuestList &list, std::string bytes, const QString &fileName, Services &services,
            QWidget *parent = nullptr);

    bool readOk() const { return readOk_; }
    QString readError() const { return QString::fromStdString(reader_.errorString()); }
    // The plan Import accepted (or the one shown).
    const ImportPlan &plan() const { return plan_; }
    // The plan handed over, once the dialog is done with it.
    ImportPlan takePlan() { return std::move(plan_); }
    const ImportColumns &columns() const { return columns_; }
    // The plan's summary as shown above the list of rows.
    QString planText() const;

private:
    void buildControls(const QString &fileName);
    void read();
    void readAndPlan(const std::function<ImportColumns(const CsvTable &)> &columnsFor);
    void fillColumnPickers();
    void fillPreview();
    void takeColumns();
    void makePlan();
    void showPlan();
    void saveRefused();

    const GuestList &list_;
    const std::string bytes_;
    CsvReader reader_;
    bool readOk_ = false;
    CsvTable firstRows_; // the file's first rows, shown
    ImportColumns columns_;
    ImportPlan plan_;
    bool filling_ = false;

    QComboBox *separator_ = nullptr;
    QComboBox *encoding_ = nullptr;
    QCheckBox *header_ = nullptr;
    QComboBox *name_ = nullptr;
    QComboBox *first_ = nullptr;
    QComboBox *last_ = nullptr;
    QComboBox *order_ = nullptr;
    QComboBox *meal_ = nullptr;
    QComboBox *table_ = nullptr;
    QComboBox *listColumn_ = nullptr;
    QComboBox *party_ = nullptr;
    QTableWidget *preview_ = nullptr;
    QLabel *planLabel_ = nullptr;
    QTableWidget *notes_ = nullptr;
    QPushButton *saveRefused_ = nullptr;
    QPushButton *import_ = nullptr;
    Services &services_;
};

} // namespace corv
