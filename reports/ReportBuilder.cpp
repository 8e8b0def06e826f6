/*
 * Turns the guest list into a flat run of coded report lines, divided into pages. A header
 * template is prepared first; each list body then starts a page when its line count says so, which
 * copies the template in with the page number and group head filled in. Lines are written over
 * those of the last build to reuse their text, and what is left over is cut off at the end. Wishes
 * and seating reports are handed to builders of their own.
 */
#include "reports/ReportBuilder.h"

#include "model/Lines.h"
#include "reports/SeatingReports.h"
#include "reports/WishesReport.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace corv {

namespace {

constexpr int kNewPageLines = 57;   // guest lists and Reserve List: a page holds up to 58 counted lines
constexpr int kMealPageLines = 56;  // Meal List
constexpr int kTablePageLimit = 58; // Table List fit test
constexpr int kTableGroupExtra = 9;

// Counts in 4, table and page numbers in 2, blank-filled on the left. A longer
// number is shown whole: a report of 30,000 guests or 104 pages must not read
// "3000" or page "10".
std::string count4(long value)
{
    return padNumber(value, 4);
}

std::string number2(long value)
{
    return padNumber(value, 2);
}

// Columns [from, from + width) of a line written into a field that already has
// that width, blank-padded: no new text is made for it.
void setField(std::string &field, std::string_view line, size_t from, size_t width)
{
    field.assign(width, ' ');
    // A line that ends before the column leaves the field blank. Without the test the length would
    // wrap around and copy would throw.
    if (line.size() > from)
        line.copy(field.data(), std::min(width, line.size() - from), from);
}

bool blankMeal(std::string_view guest)
{
    // Columns beyond the end of the line count as blank, so a short or empty guest line has no
    // meal.
    for (size_t i = size_t(kMealColumn); i < size_t(kMealColumn + kMealWidth) && i < guest.size(); ++i) {
        if (guest[i] != ' ')
            return false;
    }
    return true;
}

// Whether the meal field of a guest line (blank-padded) is exactly `meal` (20 characters).
bool mealIs(std::string_view guest, std::string_view meal)
{
    // A line long enough is compared in place; a shorter one is compared below as if blanks
    // followed it.
    if (guest.size() >= size_t(kMealColumn + kMealWidth))
        return guest.compare(size_t(kMealColumn), size_t(kMealWidth), meal) == 0;
    for (size_t i = 0; i < size_t(kMealWidth); ++i) {
        const size_t at = size_t(kMealColumn) + i;
        if ((at < guest.size() ? guest[at] : ' ') != meal[i])
            return false;
    }
    return true;
}

ReportLine lineOf(char code)
{
    ReportLine line;
    line.code = code;
    return line;
}

// Holds references to the list, the selection and the report, so it must not outlive them. It
// serves one build, and the report receives the lines directly.
class Builder {
public:
    Builder(const ListState &list, const ReportSelection &selection, ReportState &report)
        : list_(list), sel_(selection), report_(report)
    {}

    void build()
    {
        // Must come first: it resets the counts and the write position that the bodies go on from.
        buildHeaderTemplate();
        switch (sel_.kind) {
        case ReportKind::GuestList:
        case ReportKind::GuestsWithoutTable:
        case ReportKind::GuestsWithoutMeal:
            guestLists();
            break;
        case ReportKind::ReserveList:
            reserveList();
            break;
        case ReportKind::TableList:
            tableList();
            break;
        case ReportKind::MealList:
            mealList();
            break;
        // Takes the totals and any kind not named above.
        default:
            summary();
            break;
        }
        // Drops what a longer last build left behind: with 500 lines then and 300 now, the last
        // 200 go. The end mark is within the written lines, so it stays even where it is not
        // counted.
        report_.lines.resize(used_);
    }

private:
    void buildHeaderTemplate()
    {
        report_.pageCount = 0;
        report_.lineCount = 0;
        used_ = 0; // the last build's lines are written over, their text kept for reuse
        // About one line per guest, a few per page and table: room for all at once.
        report_.lines.reserve(list_.guests.size() + list_.guests.size() / 16 + list_.reserves.size() + 2048);
        currentGroup_ = 1;

        template_.assign(7, ReportLine{});
        template_[0].code = '@';
        template_[1].code = 'A';
        template_[2].code = 'B';
        template_[3].code = '[';
        std::array<char, 3> tail{'[', '[', '['};
        templateLength_ = 7;
        switch (sel_.kind) {
        case ReportKind::GuestList:
        case ReportKind::GuestsWithoutTable:
        case ReportKind::GuestsWithoutMeal:
            tail = {'C', '[', '['};
            templateLength_ = 5;
            break;
        case ReportKind::ReserveList:
            tail = {'H', '[', '['};
            templateLength_ = 5;
            break;
        case ReportKind::TableList:
            tail = {'D', '[', 'F'};
            break;
        case ReportKind::MealList:
            tail = {'E', '[', 'G'};
            break;
        default:
            break;
        }
        for (size_t i = 0; i < 3; ++i)
            template_[4 + i].code = tail[i];
    }

    void startPage()
    {
        ++report_.pageCount;
        template_[1].table = number2(report_.pageCount);
        // The group is a table number here but a position in the meals below, so 0 means no table
        // yet is a valid meal. A group out of range gives a blank head.
        if (sel_.kind == ReportKind::TableList) {
            template_[4].table = currentGroup_ > 0 ? number2(currentGroup_) : std::string(2, ' ');
        } else if (sel_.kind == ReportKind::MealList) {
            const bool known = currentGroup_ >= 0 && size_t(currentGroup_) < list_.meals.size();
            template_[4].meal = known ? mealName(list_.meals[size_t(currentGroup_)]) : std::string(20, ' ');
        }
        // The first page leaves out the @ line and so starts one line shorter. A guest list has
        // room for 54 guests on page one and 53 on later ones, as its header takes 4 lines and
        // then 5.
        const int from = report_.pageCount == 1 ? 1 : 0;
        for (int i = from; i < templateLength_; ++i)
            append(template_[size_t(i)]);
        linesOnPage_ = report_.pageCount == 1 ? templateLength_ - 1 : templateLength_;
    }

    // A body that listed nothing (the list changed since the choice was made)
    // still gets its page header.
    void ensurePage()
    {
        if (report_.pageCount == 0) {
            currentGroup_ = -1; // no group: the header's group head stays blank
            startPage();
        }
    }

    // The next stored line: one left from the last build where there is one, so
    // that its fields take the new text without new allocations.
    ReportLine &slot()
    {
        // The reference is good only until the next line is taken, since growing the vector can
        // move its lines.
        auto &lines = report_.lines;
        if (used_ == lines.size())
            lines.emplace_back();
        return lines[used_++];
    }

    void append(const ReportLine &line)
    {
        // The count follows the write position, so a line appended after the end mark would bring
        // the mark into the count.
        slot() = line;
        report_.lineCount = int(used_);
    }

    // A line of this kind appended with every field blank, to be filled in place.
    ReportLine &fresh(char code)
    {
        ReportLine &line = slot();
        // A reused slot still holds its old text, so the fields are reset here before the caller
        // writes over parts of them.
        line.code = code;
        line.mark = ' ';
        line.name.assign(30, ' ');
        line.meal.assign(20, ' ');
        line.count1.assign(4, ' ');
        line.count2.assign(4, ' ');
        line.table.assign(2, ' ');
        line.cells.clear();
        report_.lineCount = int(used_);
        return line;
    }

    void append(char code) { append(lineOf(code)); }

    // The end mark sits in the slot after the last line and is not counted.
    void appendEndMark()
    {
        // Taking a slot raises the count, so it is put back: after 120 lines the count stays 120
        // while 121 are stored.
        const int counted = report_.lineCount;
        fresh('*');
        report_.lineCount = counted;
    }

    void appendLegend()
    {
        // One missing table or meal is enough to bring in both counts. The end mark follows either
        // way.
        if (list_.guestsWithoutTable != 0 || list_.guestsWithoutMeal != 0) {
            append('[');
            append('I');
            ReportLine k = lineOf('K');
            k.count1 = count4(list_.guestsWithoutTable);
            k.count2 = count4(list_.guestsWithoutMeal);
            append(k);
        }
        appendEndMark();
    }

    void guestLists()
    {
        // Above the page limit, so the first guest listed starts the first page.
        linesOnPage_ = 60;
        for (std::string_view g : list_.guests) {
            const int table = guestTable(g);
            const bool noMeal = blankMeal(g);
            if (sel_.kind == ReportKind::GuestsWithoutTable && table != 0)
                continue;
            if (sel_.kind == ReportKind::GuestsWithoutMeal && !noMeal)
                continue;
            // Tested after the filters, so a guest left out does not start a page.
            if (linesOnPage_ > kNewPageLines)
                startPage();
            ReportLine &q = fresh('Q');
            setField(q.name, g, 0, kNameWidth);
            if (table == 0) {
                q.mark = '*';
                q.table = " *";
            } else {
                q.mark = ' ';
                q.table = number2(table);
            }
            // This branch only adds the mark and never clears it: a guest with a meal but no table
            // keeps the asterisk set above.
            if (noMeal) {
                q.mark = '*';
                q.meal[0] = '*';
            } else {
                setField(q.meal, g, kMealColumn, kMealWidth);
            }
            ++linesOnPage_;
        }
        ensurePage();
        if (sel_.kind == ReportKind::GuestList) {
            append('[');
            ReportLine l = lineOf('L');
            // Totals of the whole list as it keeps them, not counted from the lines above.
            l.count1 = count4(list_.guestCount);
            l.count2 = count4(list_.guestsWithMeal);
            l.table = number2(list_.tablesInUse);
            append(l);
        }
        appendLegend();
    }

    void reserveList()
    {
        // As in the guest lists, the first reserve starts the first page.
        linesOnPage_ = 60;
        for (std::string_view r : list_.reserves) {
            if (linesOnPage_ > kNewPageLines)
                startPage();
            ReportLine &t = fresh('T');
            setField(t.name, r, 0, kNameWidth);
            ++linesOnPage_;
        }
        ensurePage();
        append('[');
        append('[');
        ReportLine n = lineOf('N');
        n.count1 = count4(long(list_.reserves.size()));
        append(n);
        appendEndMark();
    }

    void tableList()
    {
        // Zero means that no page has been started; the fit test below relies on it.
        linesOnPage_ = 0;
        long grandGuests = 0;
        long grandMeals = 0;
        // Kept within the tables there are. If the first then lies above the last, nothing is
        // listed and only the header and zero totals remain.
        const int first = std::max(sel_.firstTable, 1);
        const int last = std::min(sel_.lastTable, kMaxTable);
        for (int t = first; t <= last; ++t) {
            currentGroup_ = t;
            const TableRecord &record = list_.table(t);
            // The record's first entry is the number of guests, followed by their positions in the
            // guest list. The clamp bounds how far the loop below reads.
            const int n = std::clamp<int>(record[0], 0, kTableCapacity);
            if (n == 0)
                continue;
            // Keeps a table's guests on one page. With 30 lines used, 19 guests make 58 and stay;
            // 20 make 59 and go to a new page.
            if (linesOnPage_ == 0 || linesOnPage_ + n + kTableGroupExtra > kTablePageLimit) {
                startPage();
            } else {
                // The page header already holds the table head and the F line, so only a table
                // further down the page adds its own.
                append('[');
                ReportLine d = lineOf('D');
                d.table = number2(t);
                append(d);
                append('[');
                append('F');
                linesOnPage_ += 4;
            }
            long withMeal = 0;
            for (int j = 1; j <= n; ++j) {
                // A position outside the guest list gives an empty line: the name is blank, the
                // meal is marked missing, and the place still counts among the table's guests.
                const int position = record[size_t(j)];
                const std::string_view guest = (position >= 0 && size_t(position) < list_.guests.size())
                                                   ? std::string_view(list_.guests[size_t(position)])
                                                   : std::string_view();
                ReportLine &r = fresh('R');
                setField(r.name, guest, 0, kNameWidth);
                if (blankMeal(guest)) {
                    r.mark = '*';
                    r.meal[0] = '*';
                } else {
                    r.mark = ' ';
                    setField(r.meal, guest, kMealColumn, kMealWidth);
                    ++withMeal;
                }
                ++linesOnPage_;
            }
            append('[');
            ReportLine m = lineOf('M');
            m.count1 = count4(n);
            m.count2 = count4(withMeal);
            append(m);
            append('[');
            linesOnPage_ += 3;
            // Only the tables listed add to the totals, so a narrower range gives smaller sums.
            grandGuests += n;
            grandMeals += withMeal;
        }
        ensurePage();
        ReportLine o = lineOf('O');
        o.count1 = count4(grandGuests);
        o.count2 = count4(grandMeals);
        append(o);
        appendLegend();
    }

    // Meal positions to list: all of them, or the mealChoice-th of the meals
    // that have guests (the order the report dialog offered them in).
    std::vector<int> mealsToList() const
    {
        std::vector<int> positions;
        int offered = 0;
        for (size_t m = 0; m < list_.meals.size(); ++m) {
            if (sel_.mealChoice == 0) {
                // Only meals with guests move the number on. With counts 5, 0 and 3, choice 2
                // picks the third meal. A choice beyond the last such meal lists nothing.
                positions.push_back(int(m));
            } else if (mealCount(list_.meals[m]) > 0 && ++offered == sel_.mealChoice) {
                positions.push_back(int(m));
                break;
            }
        }
        return positions;
    }

    void mealList()
    {
        long grandTotal = 0;
        const std::vector<int> meals = mealsToList();
        // The guests of each listed meal, in guest-list order, found in one pass.
        std::vector<std::string> names;
        // Made once here, so that no name is built for each guest compared.
        for (int m : meals)
            names.push_back(mealName(list_.meals[size_t(m)]));
        std::vector<std::vector<int>> guestsOf(meals.size());
        for (size_t p = 0; p < list_.guests.size(); ++p) {
            const std::string_view g = list_.guests[p];
            if (blankMeal(g))
                continue;
            // Goes on after a match, so two listed meals of the same name both receive the guest.
            for (size_t k = 0; k < names.size(); ++k) {
                if (mealIs(g, names[k])) {
                    guestsOf[k].push_back(int(p));
                }
            }
        }
        for (size_t k = 0; k < meals.size(); ++k) {
            const int m = meals[k];
            currentGroup_ = m;
            const int count = mealCount(list_.meals[size_t(m)]);
            // Skipped before a page is started, so a meal without guests leaves no empty page.
            if (count <= 0)
                continue;
            int listed = 0;
            // Each meal begins on a page of its own, with its name in the header.
            startPage();
            for (int p : guestsOf[k]) {
                // Never lists more guests than the meal's own count, even if more lines carry its
                // name.
                if (listed >= count)
                    break;
                const std::string_view g = list_.guests[size_t(p)];
                if (linesOnPage_ > kMealPageLines)
                    startPage();
                ReportLine &s = fresh('S');
                setField(s.name, g, 0, kNameWidth);
                const int table = guestTable(g);
                if (table == 0) {
                    s.mark = '*';
                    s.table = " *";
                } else {
                    s.mark = ' ';
                    s.table = number2(table);
                }
                ++linesOnPage_;
                ++listed;
            }
            // Not added to the page's line count, which the next meal's new page sets afresh
            // anyway.
            append('[');
            ReportLine n = lineOf('N');
            // The count kept with the meal, not the number of guests listed above.
            n.count1 = count4(count);
            append(n);
            grandTotal += count;
        }
        ensurePage();
        append('[');
        ReportLine p = lineOf('P');
        p.count1 = count4(grandTotal);
        append(p);
        appendLegend();
    }

    void summary()
    {
        // The totals are a fixed set of lines on one page, so no line count is checked here.
        startPage();
        const std::pair<char, long> counts[] = {
            {'U', list_.guestCount},
            {'V', list_.tablesInUse},
            {'W', list_.guestsWithMeal},
            {'X', long(list_.reserves.size())},
        };
        for (auto [code, value] : counts) {
            ReportLine line = lineOf(code);
            line.count1 = count4(value);
            append(line);
        }
        append('[');
        append('[');
        append('J');
        append('[');
        ReportLine y = lineOf('Y');
        y.count1 = count4(list_.guestsWithoutTable);
        append(y);
        ReportLine z = lineOf('Z');
        z.count1 = count4(list_.guestsWithoutMeal);
        append(z);
        // Here the end mark is counted.
        append('*');
    }

    const ListState &list_;
    const ReportSelection &sel_;
    ReportState &report_;
    std::vector<ReportLine> template_;
    int templateLength_ = 7;
    // Lines written in this build. Slots from here on still hold the last build's text.
    size_t used_ = 0;
    // Lines on the current page, header included. The bodies compare it with their limit before
    // they write.
    int linesOnPage_ = 0;
    // Set before startPage, which reads it for the group head: a table number for the Table List,
    // a position for the Meal List, -1 for none.
    int currentGroup_ = 1;
};

} // namespace

std::string reportTitle(ReportKind kind)
{
    switch (kind) {
    case ReportKind::GuestList:
        return "Guest List";
    case ReportKind::GuestsWithoutTable:
        return "Guest not assigned to a table";
    case ReportKind::GuestsWithoutMeal:
        return "Guest not assigned a meal";
    case ReportKind::ReserveList:
        return "Reserve List";
    case ReportKind::TableList:
        return "Table List";
    case ReportKind::MealList:
        return "Meal List";
    case ReportKind::Summary:
        return "Totals";
    case ReportKind::PlaceCards:
        return "Place Cards";
    case ReportKind::TableCards:
        return "Table Cards";
    case ReportKind::KitchenSheet:
        return "Kitchen Sheet";
    case ReportKind::SeatingWishes:
        return "Seating Wishes";
    default:
        // A kind without a title of its own, such as NotChosen, gives an empty text.
        return {};
    }
}

std::string formatReportDate(CalendarDate date)
{
    char buf[16];
    // Month first, two digits each. Adding 100 keeps the year from 0 to 99 even when it is
    // negative: 2031 gives 31 and -5 gives 95.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", date.month % 100, date.day % 100, ((date.year % 100) + 100) % 100);
    return buf;
}

void buildReport(const ListState &list, const ReportSelection &selection, CalendarDate today, ReportState &report,
                 const TableNames *tableNames, const PlanWishes *wishes)
{
    report.date = formatReportDate(today);
    // With no kind chosen, the title already in the report stays.
    if (selection.kind != ReportKind::NotChosen)
        report.title = reportTitle(selection.kind);
    // Tested first, ahead of the seating reports. Without wishes the report is built from an empty
    // set, so the pointer may be null.
    if (selection.kind == ReportKind::SeatingWishes)
        buildWishesReport(list, wishes ? *wishes : PlanWishes{}, report);
    else if (isSeatingReport(selection.kind))
        buildSeatingReport(list, selection, report, tableNames);
    else
        Builder(list, selection, report).build();
}

} // namespace corv
