#pragma once

namespace corv {

// The program's start-up sequence; returns the exit code.
int runProgram(int argc, char *argv[]);

} // namespace corv
