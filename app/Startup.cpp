#include "app/Startup.h"

#include "app/Program.h"

#include <QApplication>

namespace corv {

int runProgram(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Only the name: a display name would be appended to every window caption.
    QApplication::setApplicationName(QStringLiteral("Corvelantine"));
    Program program;
    if (!program.start())
        return 0;
    return QApplication::exec();
}

} // namespace corv
