// The rows of a CSV file as read: UTF-8 fields, each row with its number in the file.
// All field text lives in one buffer, so a long file costs a few allocations, not
// one per field.
#pragma once

#include "model/ShortCopy.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace corv {

// One row of a table: valid while the table lives and is not changed.
class CsvRow {
public:
    int number = 0; // 1-based, as a spreadsheet numbers its rows; blank rows count

    size_t size() const { return count_; }
    std::string_view operator[](size_t i) const
    {
        return std::string_view(text_ + starts_[i], starts_[i + 1] - starts_[i]);
    }
    std::vector<std::string> strings() const
    {
        std::vector<std::string> out;
        out.reserve(count_);
        for (size_t i = 0; i < count_; ++i)
            out.emplace_back((*this)[i]);
        return out;
    }

private:
    friend class CsvTable;
    const char *text_ = nullptr;
    const uint32_t *starts_ = nullptr; // count_ + 1 offsets into text_
    size_t count_ = 0;
};

class CsvTable {
public:
    int columns = 0; // every row has this many fields
    int blankRows = 0;

    size_t rowCount() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    CsvRow row(size_t i) const
    {
        CsvRow r;
        r.number = rows_[i].number;
        r.text_ = text_.data();
        r.starts_ = starts_.data() + rows_[i].first;
        r.count_ = (i + 1 < rows_.size() ? rows_[i + 1].first : starts_.size() - 1) - rows_[i].first;
        return r;
    }

    // Building, field by field; a row begun may be dropped again until it is ended.
    void reserve(size_t rows, size_t bytes)
    {
        rows_.reserve(rows);
        if (bytes > text_.size())
            text_.resize(bytes);
    }
    // Empty again, keeping the room it had (a table moved from included).
    void clear()
    {
        columns = 0;
        blankRows = 0;
        used_ = 0;
        starts_.assign(1, 0);
        rows_.clear();
        pendingFirst_ = 0;
    }
    void addField(std::string_view text)
    {
        // The buffer is sized ahead and filled from the front: no size kept twice
        // and no check per character, only one per field.
        const size_t n = text.size();
        if (n > text_.size() - used_)
            text_.resize(std::max(text_.size() * 2, used_ + n));
        copyShort(text_.data() + used_, text.data(), n);
        used_ += n;
        starts_.push_back(uint32_t(used_));
    }
    size_t pendingFields() const { return starts_.size() - 1 - pendingFirst_; }
    std::string_view pendingField(size_t i) const
    {
        const size_t k = pendingFirst_ + i;
        return std::string_view(text_.data() + starts_[k], starts_[k + 1] - starts_[k]);
    }
    void endRow(int number)
    {
        rows_.push_back(Entry{number, uint32_t(pendingFirst_)});
        // The first row tells how many fields the others will likely have, as far
        // as the room the text was given bears it out: a count alone sizes nothing.
        if (rows_.size() == 1) {
            const size_t fields = pendingFields();
            starts_.reserve(std::min(rows_.capacity() * fields, std::max(text_.size(), fields)) + 1);
        }
        pendingFirst_ = starts_.size() - 1;
    }
    void dropRow()
    {
        starts_.resize(pendingFirst_ + 1);
        used_ = starts_.back();
    }
    // A row of another table, copied.
    void addRow(const CsvRow &row)
    {
        for (size_t i = 0; i < row.size(); ++i)
            addField(row[i]);
        endRow(row.number);
    }

private:
    struct Entry {
        int number;
        uint32_t first; // into starts_
    };
    std::string text_; // [0, used_) holds the fields, the rest is room
    size_t used_ = 0;
    std::vector<uint32_t> starts_{0}; // where each field begins, and where the last ends
    std::vector<Entry> rows_;         // blank rows left out
    size_t pendingFirst_ = 0;
};

} // namespace corv
