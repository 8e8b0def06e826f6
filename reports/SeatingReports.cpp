/*
 * Builds place cards, table cards and the kitchen sheet as coded report lines. buildSeatingReport
 * makes a SeatingBuilder, which empties the report, and calls the one method for the chosen kind.
 * That method walks the tables in the selected range, looks up each seated guest by position in
 * the guest list, and appends lines while counting pages. It finishes with endMark, after which
 * nothing more may be appended.
 */
#include "reports/SeatingReports.h"

#include "model/Lines.h"

#include <algorithm>

namespace corv {

namespace {

ReportLine lineOf(char code)
{
    ReportLine line;
    line.code = code;
    return line;
}

class SeatingBuilder {
public:
    // Out-of-range table numbers are pulled in, so a selection starting at 0 begins at table 1. If
    // first_ ends up above last_, the loops visit no table. The report's title and date are left
    // alone.
    SeatingBuilder(const ListState &list, const ReportSelection &selection, ReportState &report,
                   const TableNames *names)
        : list_(list), names_(names), report_(report), first_(std::max(selection.firstTable, 1)),
          last_(std::min(selection.lastTable, kMaxTable))
    {
        report_.lines.clear();
        report_.lineCount = 0;
        report_.pageCount = 0;
    }

    // Goes through the guests twice in the same order: once for the longest trimmed name, then to
    // write the cards, each carrying that length in count2.
    void placeCards()
    {
        // One size of name for every card: the longest name printed must fit.
        size_t longest = 1;
        forEachGuest(
            [&](int, const std::string &guest) { longest = std::max(longest, trimmed(guestName(guest)).size()); });
        int onPage = 0;
        int column = 0;
        forEachGuest([&](int table, const std::string &guest) {
            if (report_.pageCount == 0 || onPage == kCardsPerRow * kCardRowsPerPage) {
                cardPage();
                onPage = 0;
                column = 0;
            }
            ReportLine c = lineOf('c');
            c.name = guestName(guest);
            c.meal = guestMeal(guest);
            c.table = padNumber(table, 2);
            c.count2 = padNumber(long(longest), 4);
            // The mark tells a card's place in its row: 'l' left, 'r' right. Pages break after six
            // cards, always a full row, so only the very last card can lack a partner. With seven
            // guests, the seventh is a left card on page 2 and its mark becomes 'o' below.
            c.mark = column == kCardsPerRow - 1 ? 'r' : 'l';
            append(c);
            ++onPage;
            column = (column + 1) % kCardsPerRow;
        });
        // A left card with no partner ends its row itself.
        if (!report_.lines.empty() && report_.lines.back().code == 'c' && report_.lines.back().mark == 'l')
            report_.lines.back().mark = 'o';
        // With nobody seated the report still has one page; its only line is the end mark and
        // lineCount stays 0.
        if (report_.pageCount == 0)
            cardPage();
        endMark();
    }

    void tableCards()
    {
        for (int t = first_; t <= last_; ++t) {
            const TableRecord &record = list_.table(t);
            // Entry 0 of a record is the number of guests and entries 1 to n are their positions.
            // The clamp keeps a bad count from taking the loop beyond kTableCapacity.
            const int n = std::clamp<int>(record[0], 0, kTableCapacity);
            if (n == 0)
                continue;
            cardPage();
            ReportLine number = lineOf('t');
            number.table = padNumber(t, 2);
            if (names_)
                number.name = fitText((*names_)[size_t(t)], kNameWidth);
            append(number);
            for (int j = 1; j <= n; ++j) {
                ReportLine g = lineOf('g');
                g.name = guestName(guestAt(record[size_t(j)]));
                g.count2 = padNumber(n, 4);
                append(g);
            }
        }
        if (report_.pageCount == 0)
            cardPage();
        endMark();
    }

    // Counts everything before writing a line, because the key at the top of the first page
    // already shows the totals per meal.
    void kitchenSheet()
    {
        const size_t meals = list_.meals.size();
        // Per table: a count for each meal, then no meal, then the total.
        std::vector<std::vector<long>> rows;
        std::vector<int> tables;
        std::vector<long> totals(meals + 2, 0);
        for (int t = first_; t <= last_; ++t) {
            const TableRecord &record = list_.table(t);
            const int n = std::clamp<int>(record[0], 0, kTableCapacity);
            if (n == 0)
                continue;
            std::vector<long> row(meals + 2, 0);
            for (int j = 1; j <= n; ++j) {
                const std::string meal = guestMeal(guestAt(record[size_t(j)]));
                // A blank meal, or one that matches no name in the list, stays in this column. If
                // two meals share a name, the first one gets the count.
                size_t column = meals; // no meal
                if (!isBlank(meal))
                    for (size_t m = 0; m < meals; ++m)
                        if (mealName(list_.meals[m]) == meal) {
                            column = m;
                            break;
                        }
                ++row[column];
                // With two meals, guests choosing first, second, first and none give the row 2, 1,
                // 1, 4.
                ++row[meals + 1];
            }
            for (size_t i = 0; i < row.size(); ++i)
                totals[i] += row[i];
            rows.push_back(std::move(row));
            tables.push_back(t);
        }

        startPage(false);
        append('h');
        for (size_t m = 0; m <= meals; ++m) {
            ReportLine key = lineOf('n');
            key.table = m < meals ? padNumber(long(m + 1), 2) : std::string(2, ' ');
            key.meal = m < meals ? mealName(list_.meals[m]) : fitText("No meal", kMealWidth);
            key.count1 = padNumber(totals[m], 4);
            append(key);
        }
        append('[');
        append(titles(meals));
        // Adds the lines just written: 'h', meals + 1 key lines, the empty line and the column
        // titles. This sum must follow any change to that block.
        linesOnPage_ += int(meals) + 4;

        for (size_t r = 0; r < rows.size(); ++r) {
            // A row is still added at 57, so rows fill a page up to 58 lines. With 5 meals the
            // first page starts its rows at 12 and takes 46; later pages start at 5 and take 53.
            if (linesOnPage_ > 57) {
                startPage(true);
                append(titles(meals));
                ++linesOnPage_;
            }
            ReportLine row = lineOf('l');
            row.table = padNumber(tables[r], 2);
            row.cells = cellsOf(rows[r]);
            append(row);
            ++linesOnPage_;
        }
        // The empty line and the totals are added without a page check, so they stay on the page
        // of the last row.
        append('[');
        ReportLine total = lineOf('m');
        total.cells = cellsOf(totals);
        append(total);
        endMark();
    }

private:
    template <typename Visit> void forEachGuest(Visit visit) const
    {
        for (int t = first_; t <= last_; ++t) {
            const TableRecord &record = list_.table(t);
            const int n = std::clamp<int>(record[0], 0, kTableCapacity);
            for (int j = 1; j <= n; ++j)
                visit(t, guestAt(record[size_t(j)]));
        }
    }

    std::string guestAt(int position) const
    {
        // A position outside the guest list yields an empty record instead of an invalid read.
        return position >= 0 && size_t(position) < list_.guests.size() ? std::string(list_.guests[size_t(position)])
                                                                       : std::string();
    }

    static std::string cellsOf(const std::vector<long> &values)
    {
        std::string cells;
        for (long v : values)
            cells += padNumber(v, kKitchenCellWidth);
        return cells;
    }

    static ReportLine titles(size_t meals)
    {
        ReportLine k = lineOf('k');
        for (size_t m = 0; m < meals; ++m)
            k.cells += padNumber(long(m + 1), kKitchenCellWidth);
        // Both words are exactly kKitchenCellWidth characters, so they stand over the last two
        // cells made by cellsOf.
        k.cells += " None";
        k.cells += "Total";
        return k;
    }

    // Cards have no heading: a page holds only cards.
    void cardPage()
    {
        ++report_.pageCount;
        if (report_.pageCount > 1)
            append('@');
    }

    void startPage(bool separator)
    {
        ++report_.pageCount;
        if (separator)
            append('@');
        ReportLine a = lineOf('A');
        a.table = padNumber(report_.pageCount, 2);
        append(a);
        append('B');
        append('[');
        // Counts the lines appended above, including the '@' separator when there is one.
        linesOnPage_ = separator ? 4 : 3;
    }

    void append(const ReportLine &line)
    {
        report_.lines.push_back(line);
        report_.lineCount = int(report_.lines.size());
    }
    void append(char code) { append(lineOf(code)); }
    // Bypasses append so that lineCount doesn't include the mark, which therefore sits at
    // lineCount + 1.
    void endMark() { report_.lines.push_back(lineOf('*')); }

    const ListState &list_;
    const TableNames *names_;
    ReportState &report_;
    int first_;
    int last_;
    int linesOnPage_ = 0;
};

} // namespace

bool isSeatingReport(ReportKind kind)
{
    return kind == ReportKind::PlaceCards || kind == ReportKind::TableCards || kind == ReportKind::KitchenSheet;
}

bool isCardReport(ReportKind kind)
{
    return kind == ReportKind::PlaceCards || kind == ReportKind::TableCards;
}

void buildSeatingReport(const ListState &list, const ReportSelection &selection, ReportState &report,
                        const TableNames *tableNames)
{
    SeatingBuilder builder(list, selection, report, tableNames);
    switch (selection.kind) {
    case ReportKind::PlaceCards:
        builder.placeCards();
        break;
    case ReportKind::TableCards:
        builder.tableCards();
        break;
    // Any kind other than the two card reports gets a kitchen sheet, so callers should check
    // isSeatingReport first.
    default:
        builder.kitchenSheet();
        break;
    }
}

} // namespace corv
