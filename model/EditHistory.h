// The undo and redo history of one guest list.
//
// The list records every change it makes into the history it is attached to, so
// no change can pass it by: each changing operation of GuestList that is called
// outside a step becomes a step of its own, named after the operation ("Add
// Guest Smith"). A step records what it changed (lines, index moves, counters,
// heading), never a copy of the list; undo puts back exactly the list before the
// step, redo the list after it.
//
// Compound steps: to make many changes one step (an import of many rows, a
// seating of many guests, a switch), open a step around them:
//
//     history.step(stepname::importGuests(rows.size()), [&] {
//         for (const auto &row : rows)
//             list.addGuest(row.name, row.meal, row.table);
//     });
//
// or, where a lambda does not fit, beginStep(name) ... endStep(), always paired
// (StepGuard does the pairing for a scope; GuestList::history() gives the
// history to pass it, null when the list has none). Steps nest: only the
// outermost one counts and gives the name. A step in which nothing changed is
// not kept; one whose part was refused can be taken back whole (abandonStep).
// Many entries changed in one pass are one change of their own
// (GuestList::replaceLines, GuestList::addGuests). The
// name is shown after "Undo " and "Redo " in the Edit menu; StepNames.h builds the
// program's names. Undo and redo are refused while a step is open.
//
// The saved state: the history knows the step at which the list was last saved
// (or opened, or made new). Undo or redo back to that point clears the list's
// dataChanged flag; moving away from it sets it. New and Open (GuestList's
// resetList and replaceAll) start an empty history; a save (setDataChanged(false))
// marks the current point as saved.
//
// What is kept beside the list (the table plan) records its changes into the open
// step as StepParts (record), so one step can change both and undo takes both
// back. A StepFollower hears when the outermost step is about to close, while it
// is still open, and can add its own consequences to it (a wish dropped with the
// guest it names).
#pragma once

#include "model/ListJournal.h"
#include "model/ListState.h"
#include "model/StepPart.h"

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace corv {

class GuestList;

class EditHistoryObserver {
public:
    virtual ~EditHistoryObserver() = default;
    // Steps were added, undone, redone or dropped: names and availability may differ.
    virtual void historyChanged() = 0;
};

class StepFollower {
public:
    virtual ~StepFollower() = default;
    // The outermost step is about to close (never while undoing or redoing);
    // changes made now belong to it.
    virtual void stepClosing() = 0;
};

class EditHistory {
public:
    // Attaches itself to the list, which then records into it; one history per list.
    explicit EditHistory(GuestList &list);
    ~EditHistory();
    EditHistory(const EditHistory &) = delete;
    EditHistory &operator=(const EditHistory &) = delete;

    void beginStep(std::string name);
    void endStep();
    template <typename Changes> void step(std::string name, Changes &&changes);
    bool stepOpen() const { return depth_ > 0; }
    // Names the open step afresh, for a name known only at its end ("Seat 12
    // Guests" after the seats were counted). Only the step's opener, at the
    // outermost level, renames it; inside another's step this does nothing.
    void nameStep(std::string name);
    // Takes back everything the open step has changed so far, as when one of its
    // operations was refused halfway: the list is as it was when the step opened
    // (the outermost one), and a step that changes nothing more is not kept.
    void abandonStep();

    bool canUndo() const { return !stepOpen() && index_ > 0; }
    bool canRedo() const { return !stepOpen() && index_ < steps_.size(); }
    // Names of the step undo or redo would take back or do again; empty when none.
    std::string undoName() const;
    std::string redoName() const;

    // Where an undone or redone step leaves the user: the list and position of the
    // entry it touched (in the list as it is afterwards). `any` is false when the
    // step touched no line (a heading change) or nothing was done.
    struct Place {
        bool any = false;
        ListKind kind = ListKind::Guests;
        int position = -1;
    };
    Place undo();
    Place redo();

    // Steps done (undoable) and steps in the history altogether.
    size_t index() const { return index_; }
    size_t size() const { return steps_.size(); }
    // Drops every step; the list as it stands counts as saved.
    void clear();
    // The current point is what the file holds.
    void markSaved();
    // What the file holds is no point of the history (a failed or lost save).
    void forgetSaved();
    bool atSavedPoint() const { return saved_ == long(index_); }

    // Heap bytes the steps hold, for measuring the cost of a long history.
    size_t memoryBytes() const;

    void addObserver(EditHistoryObserver *observer);
    void removeObserver(EditHistoryObserver *observer);
    void addFollower(StepFollower *follower);
    void removeFollower(StepFollower *follower);

    // Adds a change made beside the list to the open step; the change is already
    // made. Outside a step, or while a step is undone or redone, it is not kept.
    void record(std::unique_ptr<StepPart> part);
    // True while a step is being undone, redone or abandoned: what changes then is
    // the history putting things back, not a new change.
    bool replaying() const { return replaying_; }

    // For GuestList: the journal to record into, or null while nothing records.
    ListJournal *journal() { return depth_ > 0 && !replaying_ ? &open_ : nullptr; }

private:
    using Parts = std::vector<std::unique_ptr<StepPart>>;
    void settle();
    void notify();
    void undoParts(Parts &parts);
    void dropStepsFrom(size_t index);
    Place placeOf(const ListJournal &changes, bool afterRedo) const;

    GuestList &list_;
    std::deque<ListJournal> steps_; // each with its name; a deque wastes no room as it grows
    // The parts beside the list of the few steps that have any, by step index.
    std::map<size_t, Parts> parts_;
    size_t index_ = 0; // steps_[0, index_) are done
    long saved_ = 0;   // index_ at which the list equals its file; -1: none
    int depth_ = 0;
    bool replaying_ = false;
    bool closing_ = false;
    ListJournal open_;
    Parts openParts_;
    std::string openName_;
    std::vector<EditHistoryObserver *> observers_;
    std::vector<StepFollower *> followers_;
};

// Pairs beginStep and endStep for a scope; a null history records nothing.
class StepGuard {
public:
    StepGuard(EditHistory *history, std::string name) : history_(history)
    {
        if (history_)
            history_->beginStep(std::move(name));
    }
    ~StepGuard()
    {
        if (history_)
            history_->endStep();
    }
    // A refused part: the whole step is taken back (without a history nothing can be).
    void abandon()
    {
        if (history_)
            history_->abandonStep();
    }
    StepGuard(const StepGuard &) = delete;
    StepGuard &operator=(const StepGuard &) = delete;

private:
    EditHistory *history_;
};

template <typename Changes> void EditHistory::step(std::string name, Changes &&changes)
{
    StepGuard guard(this, std::move(name));
    changes();
}

} // namespace corv
