// The application's help: the file F1 opens, the F1 key that opens it in every
// window (modal dialogs too) and the viewer it opens in. The program owns one.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QApplication;
class QWidget;

namespace corv {

class HelpViewer;
struct Services;

class Help : public QObject {
public:
    explicit Help(Services &services) : services_(services) {}
    ~Help() override; // closes the viewer it opened

    // Sets the file F1 opens. Whether it exists is found out only when F1 is pressed.
    void setFile(const QString &path);
    QString file() const { return path_; }

    // Makes F1 open the help in every window of the program; calling it again does nothing.
    void installKey(QApplication &app);

    // What F1 does: shows the file in the viewer, or a message saying why not.
    void show();

    // The open viewer, or null.
    HelpViewer *viewer() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString path_;
    QPointer<HelpViewer> viewer_;
    Services &services_;
    QApplication *installedOn_ = nullptr;
};

// What Help > Help does: posts one F1 key press (and its release) to the focused
// widget, or to fallback when nothing has the focus, so it takes the F1 path.
void postHelpKey(QWidget *fallback);

} // namespace corv
