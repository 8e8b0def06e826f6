// The application's help: the registered help file, the F1 key that opens it in
// every window (modal dialogs too) and the viewer it opens in.
#pragma once

#include <QString>

class QApplication;
class QWidget;

namespace corv {

class HelpViewer;

// Sets the file F1 opens. Whether it exists is found out only when F1 is pressed.
void registerHelpFile(const QString &path);
QString registeredHelpFile();

// Makes F1 open the help in every window of the program; calling it again does nothing.
void installHelpKey(QApplication &app);

// What F1 does: shows the registered file in the viewer, or a message saying why not.
void showHelp();

// What Help > Help does: posts one F1 key press (and its release) to the focused
// widget, or to fallback when nothing has the focus, so it takes the F1 path.
void postHelpKey(QWidget *fallback);

// The open help viewer, or null.
HelpViewer *helpViewer();

} // namespace corv
