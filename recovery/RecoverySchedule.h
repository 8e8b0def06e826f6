// When the recovery copy is written next: no later than a second after a change
// while the last write is a second old or more, at most once a second while
// changes go on, and again a while after a write that failed. Plain timing
// rules on a clock the caller reads, so they are tested without waiting.
#pragma once

#include <cstdint>
#include <optional>

namespace corv {

class RecoverySchedule {
public:
    using Ms = int64_t; // a steady clock's milliseconds

    static constexpr Ms kMinGap = 1000;
    static constexpr Ms kRetryAfter = 5000;

    // An unsaved change was made.
    void changed(Ms now);
    // Nothing is unsaved any more (a save, New, Open, undo to the saved point).
    void clean();
    // The state was taken for a write now.
    void taken(Ms now);
    // The write taken last failed, found out now: its changes are still unwritten.
    void failed(Ms now);

    // When the next write is due; none while nothing is unwritten.
    std::optional<Ms> due() const;

private:
    bool unwritten_ = false;
    Ms changedAt_ = 0; // the first change not yet taken
    std::optional<Ms> lastTaken_;
    std::optional<Ms> retryAt_;
};

} // namespace corv
