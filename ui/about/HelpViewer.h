// The window that shows the program's help file (HTML) with its internal links.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace corv {

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget *parent = nullptr);

    // Reads and shows the file. On failure the shown page stays as it was and
    // error receives the reason.
    bool load(const QString &path, QString *error);

    QString path() const { return path_; }
    QTextBrowser *browser() const { return browser_; }

private:
    QTextBrowser *browser_;
    QString path_;
};

} // namespace corv
