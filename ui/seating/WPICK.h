// Picking the other guests of a seating wish: the guests to keep at one table
// with a guest (several), or the one to keep apart from it.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace corv {

class GuestList;

class WPICK : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Together, Apart };
    // guest: the guest's name as the list holds it (Windows-1252).
    WPICK(const GuestList &list, const std::string &guest, Kind kind, QWidget *parent = nullptr);

    // The guests picked, their names as the list holds them, in list order.
    std::vector<std::string> chosen() const;

private:
    void filter(const QString &text);

    QLineEdit *filter_ = nullptr;
    QListWidget *guests_ = nullptr;
    QPushButton *ok_ = nullptr;
    std::vector<std::string> names_; // per row
};

} // namespace corv
