/*
 * Keeps the undo and redo history of a guest list as a row of steps, with index_ dividing those
 * applied from those undone. Changes gather in one open step, which joins the row when its
 * outermost endStep comes. Undo and redo move index_ by one and run the step's journal and its
 * extra parts in opposite orders. The saved point is a position in the same row, from which the
 * list's unsaved-changes flag is worked out again after each move.
 */
#include "model/EditHistory.h"

#include "model/GuestList.h"

#include <algorithm>

namespace corv {

// A list that already has unsaved changes starts with no saved point: -1 matches no index, so
// undoing to the start does not make it count as saved.
EditHistory::EditHistory(GuestList &list) : list_(list), saved_(list.dataChanged() ? -1 : 0)
{
    list_.setHistory(this);
}

EditHistory::~EditHistory()
{
    // Another history may have been attached since; that one stays.
    if (list_.history() == this)
        list_.setHistory(nullptr);
}

void EditHistory::beginStep(std::string name)
{
    // Steps nest: only the outermost call opens one, and the names given by inner calls are
    // ignored.
    if (depth_++ > 0)
        return;
    open_ = {};
    openParts_.clear();
    openName_ = std::move(name);
    open_.before = list_.counters();
}

void EditHistory::nameStep(std::string name)
{
    // Only at the outermost level, so an operation nested in a larger step cannot rename it.
    if (depth_ == 1)
        openName_ = std::move(name);
}

// Takes back what the open step has done so far, including the work of outer levels when nested.
// The depth stays as it is, so each beginStep still needs its endStep; if nothing more changes,
// that one records no step.
void EditHistory::abandonStep()
{
    if (depth_ == 0)
        return;
    replaying_ = true;
    undoParts(openParts_);
    list_.revert(open_);
    replaying_ = false;
    open_ = {};
    openParts_.clear();
    open_.before = list_.counters();
    settle();
}

void EditHistory::undoParts(Parts &parts)
{
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        (*it)->undo();
}

void EditHistory::endStep()
{
    if (depth_ == 0)
        return;
    if (depth_ == 1 && !closing_ && !followers_.empty()) {
        // Still open: what the followers change now is part of this step.
        closing_ = true;
        // A copy, so a follower may add or remove followers while it is being called.
        const auto followers = followers_;
        for (auto *f : followers)
            f->stepClosing();
        closing_ = false;
    }
    if (--depth_ > 0)
        return;
    open_.after = list_.counters();
    // A step that changed nothing leaves no entry, and the undone steps stay available for redo.
    if (open_.empty() && open_.before == open_.after && openParts_.empty()) {
        open_ = {};
        return;
    }
    // A new step ends every branch that was undone; the saved point may go with it.
    dropStepsFrom(index_);
    // With the save at 5 and undo back to 3, a new step discards the saved state, so the point is
    // lost; a save at 3 or earlier survives.
    if (saved_ > long(index_))
        saved_ = -1;
    open_.close(openName_);
    steps_.push_back(std::move(open_));
    // Keyed by the step's own place in steps_, hence before index_ moves on. Steps without parts
    // get no entry.
    if (!openParts_.empty())
        parts_[index_] = std::move(openParts_);
    open_ = {};
    openParts_.clear();
    ++index_;
    settle();
}

std::string EditHistory::undoName() const
{
    return canUndo() ? std::string(steps_[index_ - 1].name()) : std::string();
}

std::string EditHistory::redoName() const
{
    return canRedo() ? std::string(steps_[index_].name()) : std::string();
}

EditHistory::Place EditHistory::undo()
{
    if (!canUndo())
        return {};
    ListJournal &s = steps_[index_ - 1];
    replaying_ = true;
    // Parts go back before the list, last one first; redo runs the list and then the parts
    // forward, the exact mirror.
    if (auto parts = parts_.find(index_ - 1); parts != parts_.end())
        undoParts(parts->second);
    list_.revert(s);
    replaying_ = false;
    --index_;
    settle();
    return placeOf(s, false);
}

EditHistory::Place EditHistory::redo()
{
    if (!canRedo())
        return {};
    const ListJournal &s = steps_[index_];
    replaying_ = true;
    list_.replay(s);
    if (auto parts = parts_.find(index_); parts != parts_.end()) {
        for (auto &part : parts->second)
            part->redo();
    }
    replaying_ = false;
    ++index_;
    settle();
    return placeOf(s, true);
}

EditHistory::Place EditHistory::placeOf(const ListJournal &changes, bool afterRedo) const
{
    // The entry a step added or removed says best where it happened; a rewritten
    // line (a meal count, a meal renamed in a guest line) only when there is none.
    // Undone, the first change's position holds in the list before the step;
    // redone, the last one's holds in the list after it.
    const auto all = changes.changes();
    Place rewritten;
    // Stops at an added or removed line. Along the way it remembers the first rewritten line in
    // search order, the fallback when the search finds nothing.
    auto look = [&](const ListJournal::Change &c) {
        if (c.op == ListJournal::Op::InsertLine || c.op == ListJournal::Op::EraseLine)
            return true;
        if (c.op == ListJournal::Op::SetLine && !rewritten.any)
            rewritten = Place{true, c.kind, c.a};
        return false;
    };
    Place place;
    if (afterRedo) {
        auto it = std::find_if(all.rbegin(), all.rend(), look);
        if (it != all.rend())
            place = Place{true, it->kind, it->a};
    } else {
        auto it = std::find_if(all.begin(), all.end(), look);
        if (it != all.end())
            place = Place{true, it->kind, it->a};
    }
    if (!place.any)
        place = rewritten;
    if (place.any) {
        const int size = int(list_.lines(place.kind).size());
        // The line may be gone by now: position 5 in a list left with 5 lines becomes 4, and an
        // empty list gives -1.
        place.position = std::min(place.position, size - 1);
    }
    return place;
}

void EditHistory::clear()
{
    steps_.clear();
    steps_.shrink_to_fit();
    parts_.clear();
    index_ = 0;
    // The list as it stands becomes the saved point. depth_ is kept, so a step still open can end
    // normally.
    saved_ = 0;
    // A step open across a reset keeps only what comes after it.
    open_ = {};
    openParts_.clear();
    open_.before = list_.counters();
    notify();
}

void EditHistory::markSaved()
{
    saved_ = long(index_);
    notify();
}

void EditHistory::forgetSaved()
{
    saved_ = -1;
    notify();
}

void EditHistory::settle()
{
    // Derived from the position, not just set: after a save, one undo marks the list changed and
    // the redo clears the mark.
    list_.dataChanged_ = !atSavedPoint();
    notify();
}

size_t EditHistory::memoryBytes() const
{
    // Texts longer than the short-string buffer live on the heap.
    auto heap = [](size_t capacity) { return capacity > 15 ? capacity + 1 : 0; };
    // An estimate: a journal of 15 bytes counts no heap, one of 16 counts 17.
    size_t bytes = steps_.size() * sizeof(ListJournal);
    for (const ListJournal &s : steps_)
        bytes += heap(s.byteSize());
    for (const auto &[index, parts] : parts_) {
        bytes += 64 + parts.capacity() * sizeof(parts[0]); // a map node
        for (const auto &part : parts)
            bytes += part->memoryBytes();
    }
    return bytes;
}

void EditHistory::addObserver(EditHistoryObserver *observer)
{
    observers_.push_back(observer);
}

void EditHistory::removeObserver(EditHistoryObserver *observer)
{
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void EditHistory::dropStepsFrom(size_t index)
{
    // Steps and parts are cut at the same index, or a later step would inherit the parts of a
    // dropped one.
    steps_.erase(steps_.begin() + long(index), steps_.end());
    parts_.erase(parts_.lower_bound(index), parts_.end());
}

void EditHistory::addFollower(StepFollower *follower)
{
    followers_.push_back(follower);
}

void EditHistory::removeFollower(StepFollower *follower)
{
    followers_.erase(std::remove(followers_.begin(), followers_.end(), follower), followers_.end());
}

void EditHistory::record(std::unique_ptr<StepPart> part)
{
    // Outside a step, or while one is being undone or redone, the part is discarded, so replaying
    // does not record itself.
    if (depth_ > 0 && !replaying_)
        openParts_.push_back(std::move(part));
}

void EditHistory::notify()
{
    // Walks the vector itself, unlike the followers' copy, so historyChanged() must not add or
    // remove observers.
    for (auto *o : observers_)
        o->historyChanged();
}

} // namespace corv
