/*
 * Passes the arguments to runProgram, whose result becomes the exit code.
 */
#include "app/Startup.h"

int main(int argc, char *argv[])
{
    return corv::runProgram(argc, argv);
}
