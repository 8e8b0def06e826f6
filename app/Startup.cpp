#include "app/Startup.h"

#include <QApplication>

namespace corv {

int runProgram(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return 0;
}

} // namespace corv
