// The application's help: the registered help file, the F1 key that opens it in
// every window (modal dialogs too) and the viewer it opens in.
#pragma once

#include <QString>

class QApplication;

namespace corv {

class HelpViewer;

// Sets the file F1 opens. Whether it exists is found out only when F1 is pressed.
void registerHelpFile(const QString &path);
QString registeredHelpFile();

// Makes F1 open the help in every window of the program; calling it again does nothing.
void installHelpKey(QApplication &app);

// What F1 does: shows the registered file in the viewer, or a message saying why not.
void showHelp();

// The open help viewer, or null.
HelpViewer *helpViewer();

} // namespace corv
