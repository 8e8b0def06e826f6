// The platform services the windows reach through interfaces. The program installs
// the Qt implementations at start-up; tests install stand-ins.
#pragma once

namespace corv {

class MessageService;
class FileDialogService;
class DateService;

struct Services {
    MessageService *messages = nullptr;
    FileDialogService *files = nullptr;
    DateService *date = nullptr;
};

Services &services();

// Installs the Qt implementations for every service not set yet.
void installQtServices();

} // namespace corv
