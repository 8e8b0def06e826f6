#include "printing/CupsStatus.h"

#include <dlfcn.h>

namespace corv {

namespace {

// From <cups/ipp.h>: status codes from here on are errors.
constexpr int kIppErrorBadRequest = 0x0400;

} // namespace

QString lastCupsFailure()
{
    // The library is already loaded by Qt's print support plugin when a job went
    // to CUPS; RTLD_NOLOAD never loads it on its own.
    void *cups = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!cups)
        return {};
    using LastError = int (*)();
    using LastErrorString = const char *(*)();
    auto lastError = reinterpret_cast<LastError>(dlsym(cups, "cupsLastError"));
    auto lastErrorString = reinterpret_cast<LastErrorString>(dlsym(cups, "cupsLastErrorString"));
    QString failure;
    if (lastError && lastError() >= kIppErrorBadRequest) {
        const char *text = lastErrorString ? lastErrorString() : nullptr;
        failure = text && *text ? QString::fromUtf8(text) : QStringLiteral("The printer refused the print job.");
    }
    dlclose(cups);
    return failure;
}

} // namespace corv
