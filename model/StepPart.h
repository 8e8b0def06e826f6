// A change to something kept beside the guest list (the table plan), recorded in
// the same undo step as the list's own changes: it can take itself back and do
// itself again. Taking a step back undoes its parts (last first) before the list's
// changes; doing it again replays the list's changes first, then the parts.
#pragma once

#include <cstddef>

namespace corv {

class StepPart {
public:
    virtual ~StepPart() = default;
    virtual void undo() = 0;
    virtual void redo() = 0;
    // Heap bytes the part holds beyond itself.
    virtual size_t memoryBytes() const { return 0; }
};

} // namespace corv
