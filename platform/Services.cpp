/*
 * Creates the Qt services as one block and publishes them as interface pointers. Those pointers
 * are valid only as long as the QtServices object lives.
 */
#include "platform/Services.h"

#include "platform/QtDateService.h"
#include "platform/QtFileDialogService.h"
#include "platform/QtMessageService.h"

namespace corv {

// The order matters: files keeps a reference to messages, so messages must be constructed before
// it and destroyed after it.
struct QtServices::Parts {
    QtMessageService messages;
    QtDateService date;
    QtFileDialogService files{messages};
};

QtServices::QtServices() : parts_(std::make_unique<Parts>())
{
    services_ = Services{&parts_->messages, &parts_->files, &parts_->date};
}

// Defined here because unique_ptr needs the complete Parts type to delete it.
QtServices::~QtServices() = default;

} // namespace corv
