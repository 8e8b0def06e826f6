// What one step did to the guest list, change by change, packed into bytes: the
// lines inserted, removed and rewritten, the table-index moves, the heading and
// the counters before and after. Enough to take the step back exactly and to do
// it again, without a copy of the list.
#pragma once

#include "model/ListState.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corv {

struct ListCounters {
    int16_t guestCount = 0;
    int16_t tablesInUse = 0;
    int16_t guestsWithMeal = 0;
    int16_t guestsWithoutTable = 0;
    int16_t guestsWithoutMeal = 0;
    bool operator==(const ListCounters &) const = default;
};

class ListJournal {
public:
    enum class Op : uint8_t {
        InsertLine,  // kind, position, text
        EraseLine,   // kind, position, text
        SetLine,     // kind, position, old text, new text (the line keeps its place)
        ShiftUp,     // every meaningful index position >= from gains 1
        ShiftDown,   // every meaningful index position >= from loses 1; the slots that held `from` listed
        TableInsert, // table, slot, value, the value the slot past the count held before
        TableErase,  // table, old count, slot, value erased, whether the later slots moved down
        Remap,       // a guest line moved from one position to another; the index followed
        Heading,     // old text, new text
        Splice,      // kind; lines erased (old positions) and inserted (new positions), all at once
        Table,       // a whole table record: table, old words, new words
        MealFields,  // guest lines whose meal field went from one text to another, in place
    };

    // One change as read back.
    struct Change {
        Op op = Op::InsertLine;
        ListKind kind = ListKind::Guests;
        int a = 0, b = 0, c = 0, d = 0; // by op: position/from/table, slot, value, ...
        bool moved = false;             // TableErase: the slots past the erased one moved down
        std::string_view oldText, newText;
        std::vector<std::pair<int, int>> heldFrom; // ShiftDown: (table, slot) pairs that held `from`
        std::vector<std::pair<int, std::string_view>> erased, inserted; // Splice, positions ascending
        int kept = -1; // Splice: where the inserted texts are kept once taken back (keepInserted)
        TableRecord oldRecord{}, newRecord{}; // Table
        std::vector<int> positions;           // MealFields, ascending
    };

    void insertLine(ListKind kind, int position, std::string_view text);
    void eraseLine(ListKind kind, int position, std::string_view text);
    void setLine(ListKind kind, int position, std::string_view oldText, std::string_view newText);
    void shiftUp(int from);
    void shiftDown(int from, const std::vector<std::pair<int, int>> &heldFrom);
    void tableInsert(int table, int slot, int value, int oldPastCount);
    void tableErase(int table, int oldCount, int slot, int value, bool moved);
    void remap(int from, int to);
    void heading(std::string_view oldText, std::string_view newText);
    // Lines erased, with their texts, and lines inserted, by their places only: the
    // list holds their texts while the step stands, and taking it back keeps them
    // (keepInserted) for doing it again. An import of thousands of lines records
    // their places, as runs.
    void splice(ListKind kind, const std::vector<std::pair<int, std::string_view>> &erased,
                const std::vector<int> &inserted);
    // The texts of a splice's inserted lines, read from the list as the step is
    // taken back; from then on changes() gives them.
    void keepInserted(int kept, LineList texts) { kept_->texts[size_t(kept)] = std::move(texts); }
    bool insertedKept(int kept) const { return kept_->texts[size_t(kept)].size() == kept_->counts[size_t(kept)]; }
    void table(int table, const TableRecord &oldRecord, const TableRecord &newRecord);
    void mealFields(const std::vector<int> &positions, std::string_view oldField, std::string_view newField);

    bool empty() const { return bytes_.size() == nameSize_; }
    // The changes in the order they were made.
    std::vector<Change> changes() const;
    // Ends the record: the step's name is kept with it and spare capacity given back.
    void close(std::string_view name);
    std::string_view name() const;
    size_t byteSize() const;

    ListCounters before, after;

private:
    void op(Op o);
    void number(int value);
    void text(std::string_view text);

    std::string bytes_; // the changes, then the name
    uint16_t nameSize_ = 0;
    // Inserted texts of in-list splices, once kept; made only for such a step, so
    // the many small steps stay small.
    struct Kept {
        std::vector<LineList> texts;
        std::vector<size_t> counts;
    };
    std::unique_ptr<Kept> kept_;
};

} // namespace corv
