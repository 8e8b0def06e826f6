/*
 * Makes guest lists that are the same on every run, and a plain read-and-sort to set beside them.
 * benchList fills a GuestList with names, meals and tables worked out from the index alone, and
 * benchFile writes that state as file bytes, the form readAndSortLines reads.
 */
#include "bench/BenchList.h"

#include "listfile/ListFileFormat.h"
#include "listfile/ListFileWriter.h"
#include "model/GuestList.h"
#include "model/Lines.h"

#include <algorithm>
#include <cstring>

namespace corv::bench {

std::string guestName(int i)
{
    // The product wraps modulo 2^32 and its base-26 digits become letters, lowest first: 1 gives
    // "Gddeskp 1". The number at the end keeps names distinct.
    unsigned h = unsigned(i) * 2654435761u;
    std::string s = "G";
    for (int k = 0; k < 6; ++k, h /= 26)
        s.push_back(char('a' + h % 26));
    return s + ' ' + std::to_string(i);
}

ListState benchList(int guests)
{
    GuestList list;
    for (int m = 0; m < kMaxMeals; ++m)
        list.addMeal("Meal " + std::to_string(m), 0);
    for (int r = 0; r < kMaxReserves; ++r)
        list.addReserve("Reserve " + std::to_string(r));
    std::vector<NewGuest> all;
    all.reserve(size_t(guests));
    for (int i = 0; i < guests; ++i) {
        // Guest 0 sits at table 1, guest 98 at table 99 and guest 99 at table 1 again, until the
        // tables are full.
        const int table = i < kMaxTable * kTableCapacity ? 1 + i % kMaxTable : 0;
        all.push_back({guestName(i), i % 12 == 11 ? -1 : i % kMaxMeals, table});
    }
    list.addGuests(all);
    return list.state();
}

std::string benchFile(int guests)
{
    return ListFileWriter().toBytes(benchList(guests));
}

std::vector<std::string> readAndSortLines(const std::string &bytes)
{
    using namespace listfile;
    // Low byte first: 0x34 0x12 reads as 0x1234. The uint8_t casts keep bytes above 127 from
    // turning negative.
    auto word = [&](size_t at) { return int(int16_t(uint16_t(uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8)))); };
    const int counts[] = {word(kGuestCountOffset), word(kReserveCountOffset), word(kMealCountOffset)};
    const size_t widths[] = {kGuestRecordSize, kReserveRecordSize, kMealRecordSize};
    std::vector<std::string> guests;
    size_t offset = kRecordsOffset;
    std::vector<std::string> lists[3];
    for (int k = 0; k < 3; ++k) {
        lists[k].reserve(size_t(counts[k]));
        for (int i = 0; i < counts[k]; ++i, offset += widths[k])
            lists[k].emplace_back(bytes, offset, widths[k]);
        std::sort(lists[k].begin(), lists[k].end(),
                  [](const std::string &a, const std::string &b) { return compareLines(a, b) < 0; });
    }
    // An array element is not moved on return by itself; without std::move the lines would be
    // copied.
    return std::move(lists[0]);
}

} // namespace corv::bench
