// What the print loop needs of a printer beyond drawing: pages, the end of the
// job, and whether the printer has failed.
#pragma once

#include <string>

namespace corv {

class PrintJob {
public:
    virtual ~PrintJob() = default;

    virtual void newPage() = 0;
    virtual void endJob() = 0;
    // Empty while all is well; otherwise the printer's own description of what
    // went wrong (UTF-8). Once set it stays set.
    virtual std::string failure() const = 0;
};

} // namespace corv
