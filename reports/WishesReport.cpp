/*
 * Builds the lines of a report that checks the seating against the wishes: parties meant to share
 * a table and pairs to be kept apart. The constructor empties the report and indexes each name by
 * where it sits; build() then judges every wish, writes its head and guests through group(), and
 * closes with a count of broken wishes. Page breaks depend on linesOnPage_, which append()
 * advances and startPage() resets, so lines that belong to a page must go through append().
 */
#include "reports/WishesReport.h"

#include "model/Lines.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace corv {

namespace {

constexpr int kPageLines = 57;
// Real tables are positive, so "at > 0" means seated throughout. The negative values keep reserves
// and unknown names apart from guests who merely lack a table.
constexpr int kNoTable = 0;
constexpr int kReserve = -1;
constexpr int kOnNeither = -2;

ReportLine lineOf(char code)
{
    ReportLine line;
    line.code = code;
    return line;
}

class WishesBuilder {
public:
    WishesBuilder(const ListState &list, ReportState &report) : report_(report)
    {
        // emplace() keeps the first entry for a key. Guests are entered before reserves, so a name
        // in both lists counts as the guest, and of two equal guest names the first decides.
        for (std::string_view g : list.guests)
            placeOf_.emplace(comparisonKey(trimmed(guestName(g))), guestTable(g));
        for (std::string_view r : list.reserves)
            placeOf_.emplace(comparisonKey(trimmed(r)), kReserve);
        report_.lines.clear();
        report_.lineCount = 0;
        report_.pageCount = 0;
    }

    void build(const PlanWishes &wishes)
    {
        startPage();
        size_t broken = 0;
        if (wishes.empty()) {
            ReportLine none = lineOf('w');
            none.name = fitText("No seating wishes", kNameWidth);
            none.mark = 'n'; // no column titles
            append(none);
        }
        // The first wish of each kind also brings the section title, so a kind without wishes
        // prints none. Numbers start at 1 in each section.
        for (size_t p = 0; p < wishes.parties.size(); ++p)
            broken += party(p == 0, p + 1, wishes.parties[p]) ? 1 : 0;
        for (size_t a = 0; a < wishes.apart.size(); ++a) {
            const auto &pair = wishes.apart[a];
            broken += apart(a == 0, a + 1, {pair[0], pair[1]}) ? 1 : 0;
        }
        if (!wishes.empty()) {
            append('[');
            ReportLine total = lineOf('u');
            total.count1 = padNumber(long(broken), 4);
            total.count2 = padNumber(long(wishes.parties.size() + wishes.apart.size()), 4);
            append(total);
            append('e');
        }
        // Pushed directly rather than with append(), so lineCount leaves the end mark out: with no
        // wishes there are 5 lines and lineCount is 4. The preview stops drawing at this code.
        report_.lines.push_back(lineOf('*'));
    }

private:
    int placeOf(const std::string &name) const
    {
        // The name must be trimmed and keyed exactly as in the constructor, or the lookup misses.
        const auto it = placeOf_.find(comparisonKey(trimmed(name)));
        return it == placeOf_.end() ? kOnNeither : it->second;
    }

    // A party's head and its guests; true when the seating breaks it.
    bool party(bool first, size_t number, const std::vector<std::string> &names)
    {
        // A set, so its size is the number of different tables: guests at 3, 3 and 5 give 2, a
        // broken party. Names on the reserve list or on neither list enter no count and cannot
        // break a party.
        std::set<int> tables;
        size_t seated = 0, unseated = 0;
        for (const std::string &name : names) {
            const int at = placeOf(name);
            if (at > 0) {
                tables.insert(at);
                ++seated;
            } else if (at == kNoTable) {
                ++unseated;
            }
        }
        ReportLine head = lineOf('v');
        head.name = fitText("Party " + std::to_string(number), kNameWidth);
        bool broken = false;
        if (tables.size() > 1) {
            // Short enough for the printed line; the guests' lines show who has no table.
            broken = true;
            head.meal = "BROKEN: at " + std::to_string(tables.size()) + " tables";
        } else if (seated > 0 && unseated > 0) {
            // One shared table, but someone still without one: places 3, 3 and 0 give "BROKEN: 1
            // without a table".
            broken = true;
            head.meal = "BROKEN: " + std::to_string(unseated) + " without a table";
        } else if (seated > 0) {
            head.meal = "Together";
            head.table = padNumber(*tables.begin(), 2);
        } else {
            head.meal = "Not seated yet";
        }
        group(first, "Parties", head, broken, names);
        return broken;
    }

    bool apart(bool first, size_t number, const std::vector<std::string> &names)
    {
        const int a = placeOf(names[0]);
        const int b = placeOf(names[1]);
        ReportLine head = lineOf('v');
        head.name = fitText("Apart " + std::to_string(number), kNameWidth);
        // The test for a > 0 matters because two guests without a table both have 0, and two
        // reserves both -1; equal values there do not mean sitting together.
        const bool broken = a > 0 && a == b;
        if (broken)
            head.meal = "BROKEN: both at table " + std::to_string(a);
        else if (a > 0 && b > 0)
            head.meal = "Apart";
        else
            head.meal = "Apart, not all seated yet";
        group(first, "Kept Apart", head, broken, names);
        return broken;
    }

    void group(bool first, const char *section, ReportLine &head, bool broken, const std::vector<std::string> &names)
    {
        head.mark = broken ? '!' : ' ';
        // A wish's lines stay on one page where they fit on one; a section's title stays with its first wish.
        const int lines = int(names.size()) + 1 + (first ? 2 : 1);
        // Moves the whole wish to a new page if it would overrun this one. A later party of 4
        // needs 6 lines, so it stays when 51 are used and moves when 52 are. Later pages open with
        // 4 lines, so a wish of more than 53 would not fit there either; it starts here and is
        // split in the loop below.
        if (linesOnPage_ + lines > kPageLines && lines <= kPageLines - 4)
            startPage();
        if (first) {
            // Three lines are just the first page's opening, which already ends in '['; a section
            // starting there needs no second one.
            if (report_.lines.size() > 3)
                append('[');
            ReportLine title = lineOf('w');
            title.name = fitText(section, kNameWidth);
            append(title);
        } else {
            append('[');
        }
        append(head);
        for (const std::string &name : names) {
            // Splits a wish too long for one page; the head is not repeated on the next.
            if (linesOnPage_ >= kPageLines)
                startPage();
            ReportLine guest = lineOf('x');
            guest.name = fitText(name, kNameWidth);
            const int at = placeOf(name);
            if (at > 0) {
                guest.table = padNumber(at, 2);
            } else {
                // Shown for everyone not at a table; only reserves get an explanation as well.
                guest.table = " *";
                if (at == kReserve)
                    guest.meal = fitText("On the reserve list", kMealWidth);
            }
            append(guest);
        }
    }

    void startPage()
    {
        ++report_.pageCount;
        // The page break goes between pages, so the first has none.
        if (report_.pageCount > 1)
            append('@');
        ReportLine a = lineOf('A');
        a.table = padNumber(report_.pageCount, 2);
        append(a);
        append('B');
        append('[');
        // Set outright, because the appends above were still adding to the old page's count. The
        // opening is '@', 'A', 'B' and '[', or three lines on page 1 without '@'.
        linesOnPage_ = report_.pageCount > 1 ? 4 : 3;
    }

    void append(const ReportLine &line)
    {
        report_.lines.push_back(line);
        report_.lineCount = int(report_.lines.size());
        ++linesOnPage_;
    }
    void append(char code) { append(lineOf(code)); }

    ReportState &report_;
    std::unordered_map<std::string, int> placeOf_; // by name key: a table, 0 for none, or kReserve
    int linesOnPage_ = 0;
};

} // namespace

void buildWishesReport(const ListState &list, const PlanWishes &wishes, ReportState &report)
{
    // One builder serves one report: clearing happens in the constructor, so a second build()
    // would add to the first.
    WishesBuilder builder(list, report);
    builder.build(wishes);
}

} // namespace corv
