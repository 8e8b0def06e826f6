#include "printing/PrintCommand.h"

namespace corv {

void runPrintCommand(PrintRequest &)
{
}

} // namespace corv
