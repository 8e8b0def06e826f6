// What the command line asks for: help, the version, or a run with an optional
// list file. Read before the window system is touched, so --help needs no display.
#pragma once

#include <string>
#include <vector>

namespace corv {

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    std::string file;                // the list to open at start-up, as typed; may be empty
    std::string error;               // for Error: one line saying what is wrong
    std::vector<std::string> qtArgs; // the program name and the toolkit's own options, for QApplication
};

// args[0] is the program name.
CommandLine parseCommandLine(const std::vector<std::string> &args);

std::string helpText();
std::string versionText();

} // namespace corv
