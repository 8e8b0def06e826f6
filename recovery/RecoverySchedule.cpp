/*
 * Remembers the first unwritten change, the last write taken and the retry time; due() returns the
 * latest of these.
 */
#include "recovery/RecoverySchedule.h"

#include <algorithm>

namespace corv {

void RecoverySchedule::changed(Ms now)
{
    if (!unwritten_)
        changedAt_ = now;
    unwritten_ = true;
}

void RecoverySchedule::clean()
{
    unwritten_ = false;
    retryAt_.reset();
}

void RecoverySchedule::taken(Ms now)
{
    unwritten_ = false;
    lastTaken_ = now;
}

void RecoverySchedule::failed(Ms now)
{
    if (!unwritten_)
        changedAt_ = now;
    unwritten_ = true;
    retryAt_ = now + kRetryAfter;
}

std::optional<RecoverySchedule::Ms> RecoverySchedule::due() const
{
    if (!unwritten_)
        return std::nullopt;
    Ms at = changedAt_;
    if (lastTaken_)
        at = std::max(at, *lastTaken_ + kMinGap);
    // A failure at 20000 holds the next write until 25000. Once that write is taken, lastTaken_ +
    // kMinGap outweighs the old retry time.
    if (retryAt_)
        at = std::max(at, *retryAt_);
    return at;
}

} // namespace corv
