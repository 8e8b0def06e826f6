/*
 * Turns the raw arguments into a CommandLine record that runProgram acts on, without calling Qt.
 * parseCommandLine walks the arguments once from left to right, copies the toolkit's options to
 * qtArgs and keeps at most one file name. The first help, version or faulty argument ends the
 * walk, so what follows it is not looked at.
 */
#include "app/CommandLine.h"

#include <array>
#include <string_view>

namespace corv {

namespace {

// Options the toolkit reads itself; they pass through untouched.
constexpr std::array<std::string_view, 5> kToolkitOptionsWithValue = {"-platform", "-style", "-display", "-session",
                                                                      "-qwindowgeometry"};

// Compares whole arguments, so "-style=fusion" does not match and ends up as an unknown option.
bool isToolkitOptionWithValue(std::string_view arg)
{
    for (std::string_view option : kToolkitOptionsWithValue)
        if (arg == option)
            return true;
    return false;
}

// The record starts afresh, so qtArgs and file are empty in it; callers look at action before
// using them.
CommandLine failure(std::string text)
{
    CommandLine c;
    c.action = CommandLine::Action::Error;
    c.error = std::move(text);
    return c;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string> &args)
{
    CommandLine c;
    // QApplication expects a program name in first place, even when args is empty.
    c.qtArgs.push_back(args.empty() ? std::string("corvelantine") : args.front());
    bool optionsEnded = false;
    bool haveFile = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" is taken as a file name, and after "--" so is "-a.LST".
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            if (arg == "--help" || arg == "-h") {
                c.action = CommandLine::Action::Help;
                return c;
            }
            if (arg == "--version" || arg == "-v") {
                c.action = CommandLine::Action::Version;
                return c;
            }
            if (isToolkitOptionWithValue(arg)) {
                if (i + 1 >= args.size())
                    return failure("option '" + arg + "' needs a value");
                c.qtArgs.push_back(arg);
                // The value is taken unseen and skipped by the loop: "-style --help" passes both
                // on and shows no help.
                c.qtArgs.push_back(args[++i]);
                continue;
            }
            if (arg == "-reverse") {
                c.qtArgs.push_back(arg);
                continue;
            }
            return failure("unknown option '" + arg + "'");
        }
        if (arg.empty())
            return failure("the file name is empty");
        if (haveFile)
            return failure("only one file can be opened at a time ('" + c.file + "' and '" + arg + "')");
        c.file = arg;
        haveFile = true;
    }
    return c;
}

std::string helpText()
{
    return "Usage: corvelantine [OPTION]... [FILE]\n"
           "Keep the guest list of a dinner: guests with their meals and tables, a reserve\n"
           "list and the meals on offer, with reports to print.\n"
           "\n"
           "FILE is a guest list (.LST) to open at start-up. When Corvelantine is already\n"
           "running, FILE is opened in the running copy instead.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "  -v, --version  show the version and exit\n"
           "\n"
           "Press F1 in the program for its help.\n";
}

std::string versionText()
{
    return std::string("corvelantine ") + CORV_VERSION + "\n";
}

} // namespace corv
