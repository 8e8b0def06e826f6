/*
 * Turns the command line into one run of the program and its exit code. Help, version and
 * command-line errors are answered on stdout or stderr before any QApplication exists, so they
 * need no display. A run must pass the display check first, then builds the application object,
 * then Program, and enters the event loop only when start() returns true.
 */
#include "app/Startup.h"

#include "app/CommandLine.h"
#include "app/Program.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace corv {

namespace {

// Without any display Qt aborts with a stack trace; say it plainly instead.
bool displayAvailable(const CommandLine &command)
{
    for (const std::string &arg : command.qtArgs)
        if (arg == "-platform")
            return true;
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        // A variable set to an empty string counts as unset, so DISPLAY="" alone does not pass.
        const char *value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

} // namespace

int runProgram(int argc, char *argv[])
{
    const CommandLine command = parseCommandLine(std::vector<std::string>(argv, argv + argc));
    switch (command.action) {
    case CommandLine::Action::Help:
        std::fputs(helpText().c_str(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::fputs(versionText().c_str(), stdout);
        return 0;
    case CommandLine::Action::Error:
        std::fprintf(stderr, "corvelantine: %s\nTry 'corvelantine --help' for more information.\n",
                     command.error.c_str());
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    if (!displayAvailable(command)) {
        std::fputs("corvelantine: there is no display to show the window on (DISPLAY is not set)\n", stderr);
        return 1;
    }

    // The toolkit sees only its own options; the file name is ours.
    std::vector<std::string> qtArgs = command.qtArgs;
    // These pointers lead into the strings of qtArgs, and QApplication keeps using them and qtArgc
    // by reference. All three must stay unchanged in place and outlive app, hence their
    // declaration before it.
    std::vector<char *> qtArgv;
    for (std::string &arg : qtArgs)
        qtArgv.push_back(arg.data());
    qtArgv.push_back(nullptr);
    // Counted without the closing null: two arguments give 2, though qtArgv holds three pointers.
    int qtArgc = int(qtArgs.size());

    QApplication app(qtArgc, qtArgv.data());
    // Only the name: a display name would be appended to every window caption.
    QApplication::setApplicationName(QStringLiteral("Corvelantine"));
    QApplication::setApplicationVersion(QStringLiteral(CORV_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.corvelantine.Corvelantine"));
    Program program;
    if (!program.start(QFile::decodeName(QByteArray::fromStdString(command.file))))
        return program.exitCode();
    return QApplication::exec();
}

} // namespace corv
