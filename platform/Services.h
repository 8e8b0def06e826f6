// The platform services the windows reach through interfaces. The program holds
// the Qt implementations and hands them to its windows; tests hand in stand-ins.
#pragma once

#include <memory>

namespace corv {

class MessageService;
class FileDialogService;
class DateService;

struct Services {
    MessageService *messages = nullptr;
    FileDialogService *files = nullptr;
    DateService *date = nullptr;
};

// The Qt implementations of every service, as the running program uses them.
class QtServices {
public:
    QtServices();
    ~QtServices();
    Services &services() { return services_; }

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    Services services_;
};

} // namespace corv
