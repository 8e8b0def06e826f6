// The running program: the one guest list, the main window and the wiring of
// every command to the window that carries it out.
#pragma once

#include "app/SingleInstance.h"
#include "model/EditState.h"
#include "model/GuestList.h"

#include <memory>

namespace corv {

class FileCommands;
class ReserveOffer;
class WFORM;

class Program {
public:
    Program();
    ~Program();

    // The start-up sequence up to the user's first event: refuses to run beside
    // another copy (false, after the message), loads and shows the main window and
    // shows the About box modally with its countdown.
    bool start();

    GuestList &list() { return list_; }
    EditState &editState() { return edit_; }
    WFORM *mainWindow() const { return window_.get(); }

private:
    void loadMainWindow();
    void wireCommands();
    bool listIsEmpty() const;

    SingleInstance instance_;
    GuestList list_;
    EditState edit_;
    std::unique_ptr<WFORM> window_;
    std::unique_ptr<FileCommands> files_;
    std::unique_ptr<ReserveOffer> reserveOffer_;
};

} // namespace corv
