#include "import/ImportPlan.h"

#include "import/ImportTexts.h"
#include "import/KeySet.h"
#include "import/PlainLetters.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "model/ShortCopy.h"
#include "ui/entry/EntryTexts.h"
#include "ui/entry/NameKeyFilter.h"
#include "ui/entry/TableText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <unordered_map>

namespace corv {

namespace {

std::string_view trimmedField(std::string_view text)
{
    // Blanks, tabs and the no-break space a spreadsheet may leave around a value.
    auto blankAt = [&](size_t i, bool fromEnd) {
        if (text[i] == ' ' || text[i] == '\t')
            return size_t(1);
        if (!fromEnd && i + 1 < text.size() && text[i] == '\xC2' && text[i + 1] == '\xA0')
            return size_t(2);
        if (fromEnd && i >= 1 && text[i - 1] == '\xC2' && text[i] == '\xA0')
            return size_t(2);
        return size_t(0);
    };
    while (!text.empty()) {
        const size_t n = blankAt(0, false);
        if (!n)
            break;
        text.remove_prefix(n);
    }
    while (!text.empty()) {
        const size_t n = blankAt(text.size() - 1, true);
        if (!n)
            break;
        text.remove_suffix(n);
    }
    return text;
}

std::string replaceArg(const char *pattern, const std::string &value)
{
    std::string s(pattern);
    const size_t at = s.find("%1");
    if (at != std::string::npos)
        s.replace(at, 2, value);
    return s;
}

// What the key filter of one field makes of each character, asked once.
class KeyKinds {
public:
    enum Kind : uint8_t { Other, Ordinary, Separator };
    explicit KeyKinds(char list)
    {
        const NameKeyFilter filter(list);
        for (int c = 0; c < 256; ++c) {
            const char ch = char(c);
            kinds_[size_t(c)] = NameKeyFilter::isOrdinary(ch) ? Ordinary : (filter.isSeparator(ch) ? Separator : Other);
        }
    }
    Kind operator[](char c) const { return kinds_[static_cast<unsigned char>(c)]; }

private:
    std::array<Kind, 256> kinds_{};
};

// True when the key filter would keep every character: letters, digits and
// single separators, no blank at either end (the common case, taken quickly).
// The text's comparison key is made on the same walk.
bool typesAsItIs(std::string_view text, const KeyKinds &kinds, KeySet::Key &key)
{
    KeySet::KeyBuilder builder(key, text.size());
    bool afterSeparator = true;
    for (char c : text) {
        const KeyKinds::Kind kind = kinds[c];
        if (kind == KeyKinds::Ordinary) {
            afterSeparator = false;
        } else if (kind == KeyKinds::Separator && !afterSeparator) {
            afterSeparator = true;
        } else {
            return false;
        }
        builder.add(c);
    }
    if (afterSeparator && !text.empty())
        return false;
    builder.finish();
    return true;
}

// A short text packed into two words, zero after its end, so that it is told
// apart and hashed without a call; a longer one is told by its hash and then
// compared whole.
struct Packed {
    uint64_t a = 0, b = 0;
    size_t size = 0;
    bool operator==(const Packed &) const = default;
    static constexpr size_t kWhole = 16;
};

Packed packed(std::string_view text)
{
    Packed p;
    p.size = text.size();
    const char *c = text.data();
    const size_t n = text.size();
    auto load = [](const char *at, size_t bytes) {
        uint64_t w = 0;
        std::memcpy(&w, at, bytes);
        return w;
    };
    // Overlapping loads, shifted: the words come straight from the text, not
    // from bytes just stored.
    if constexpr (std::endian::native == std::endian::little) {
        if (n >= 8 && n <= Packed::kWhole) {
            p.a = load(c, 8);
            p.b = n == 8 ? 0 : load(c + n - 8, 8) >> (8 * (16 - n));
            return p;
        }
        if (n >= 4 && n < 8) {
            p.a = load(c, 4) | (load(c + n - 4, 4) >> (8 * (8 - n))) << 32;
            return p;
        }
    }
    if (n <= Packed::kWhole) {
        for (size_t i = 0; i < n; ++i)
            (i < 8 ? p.a : p.b) |= uint64_t(uint8_t(c[i])) << (8 * (i % 8));
    } else {
        p.a = KeySet::hashText(text);
    }
    return p;
}

enum class Target { Guest, Reserve, Meal, Unknown };

Target targetOf(std::string_view text)
{
    if (text.empty())
        return Target::Guest;
    switch (text[0]) {
    case 'g':
    case 'G':
        return Target::Guest;
    case 'r':
    case 'R':
        return Target::Reserve;
    case 'm':
    case 'M':
        return Target::Meal;
    default:
        return Target::Unknown;
    }
}

class Planner {
public:
    Planner(const GuestList &list, const ImportColumns &columns, char separator, size_t expectedRows)
        : columns_(columns), separator_(separator), skipHeader_(columns.headerRow)
    {
        // The rows expected come from the file: room for no more than a list holds.
        const size_t guests = std::min(expectedRows, size_t(kMaxGuests));
        guestKeys_.reserve(list.guests().size() + guests);
        plan_.guests.reserve(guests, guests * size_t(kGuestLineWidth));
        for (std::string_view line : list.guests())
            guestKeys_.insertKeyOf(std::string_view(line).substr(0, kNameWidth));
        reserveKeys_.reserve(list.reserves().size() + size_t(kMaxReserves));
        for (std::string_view line : list.reserves())
            reserveKeys_.insertKeyOf(line);
        for (std::string_view line : list.meals())
            meals_.emplace(comparisonKey(mealName(line)), Meal{mealName(line), mealCount(line)});
        for (int t = 1; t <= kMaxTable; ++t)
            seated_[size_t(t)] = list.guestsAtTable(t);
        guests_ = list.guestCount();
        reserves_ = list.reserveCount();
        mealsOnOffer_ = list.mealsOnOffer();
        mealSlots_.fill(-1);
    }

    // The next row of the file; the first is passed over when it is the header.
    void add(const CsvRow &row)
    {
        if (skipHeader_) {
            skipHeader_ = false;
            return;
        }
        planRow(row);
    }

    ImportPlan take()
    {
        for (auto &party : partyRows_) {
            if (party.size() >= 2)
                plan_.parties.push_back(std::move(party));
        }
        partyRows_.clear();
        partyOf_.clear();
        return std::move(plan_);
    }

private:
    struct Meal {
        std::string name; // the meal field, 20 characters
        int count = 0;
    };

    std::string_view field(const CsvRow &row, int column) const
    {
        if (column < 0 || column >= int(row.size()))
            return {};
        std::string_view text = trimmedField(row[size_t(column)]);
        // The apostrophe a spreadsheet (or our export) puts before a cell that
        // would otherwise be a formula is not part of the text.
        if (text.size() >= 2 && text[0] == '\'' && std::string_view("=+-@").find(text[1]) != std::string_view::npos)
            text.remove_prefix(1);
        return text;
    }

    // A view of the row's field, or of `joined` when first and last name are joined.
    std::string_view nameText(const CsvRow &row, std::string &joined) const
    {
        if (columns_.name != ImportColumns::kNone)
            return field(row, columns_.name);
        std::string_view a = field(row, columns_.firstName);
        std::string_view b = field(row, columns_.lastName);
        if (columns_.lastNameFirst)
            std::swap(a, b);
        joined.assign(a);
        if (!a.empty() && !b.empty())
            joined.push_back(' ');
        joined += b;
        return joined;
    }

    // The text as the field would hold it had it been typed: plain letters, then
    // the key filter, leading and trailing blanks dropped.
    // A view of `text` itself when typing keeps it whole, else of `out`.
    // The key of what it gives is in `key`.
    std::string_view typed(std::string_view text, char list, std::string &out, KeySet::Key &key) const
    {
        if (typesAsItIs(text, list == 'g' ? guestKinds_ : (list == 'r' ? reserveKinds_ : mealKinds_), key))
            return text;
        const std::string plain = letters_.plain(text);
        out = trimmed(NameKeyFilter(list).filterInsertion({}, plain, {}));
        KeySet::makeKey(out, key);
        return out;
    }

    // A meal text as typed and the meal it names, worked out once for each
    // distinct text: a long list names the same few meals again and again.
    struct MealText {
        Packed packed; // of text
        std::string text;
        std::string name; // as typed
        std::string key;
        Meal *meal = nullptr; // once on offer
    };

    MealText &mealText(std::string_view text)
    {
        const Packed p = packed(text);
        const uint64_t mixed = (p.a ^ (p.b * 0x9e3779b97f4a7c15ull) ^ p.size) * 0xff51afd7ed558ccdull;
        int &slot = mealSlots_[size_t(mixed >> 58)];
        auto same = [&](const MealText &m) { return m.packed == p && (p.size <= Packed::kWhole || m.text == text); };
        auto known = [&](MealText &m) -> MealText & {
            if (!m.meal)
                m.meal = findMeal(m.key);
            return m;
        };
        if (slot >= 0 && same(mealTexts_[size_t(slot)]))
            return known(mealTexts_[size_t(slot)]);
        for (size_t i = 0; i < mealTexts_.size(); ++i) {
            if (same(mealTexts_[i])) {
                slot = int(i);
                return known(mealTexts_[i]);
            }
        }
        std::string buffer;
        KeySet::Key key;
        MealText m;
        m.packed = p;
        m.text = std::string(text);
        m.name = std::string(typed(text, 'm', buffer, key));
        m.key = std::string(key.text());
        m.meal = findMeal(m.key);
        // A file naming many different meals is refused after ten; keep the cache small.
        if (mealTexts_.size() >= 32) {
            mealTexts_.clear();
            mealSlots_.fill(-1);
        }
        mealTexts_.push_back(std::move(m));
        slot = int(mealTexts_.size() - 1);
        return mealTexts_.back();
    }

    Meal *findMeal(const std::string &key)
    {
        auto it = meals_.find(key);
        return it == meals_.end() ? nullptr : &it->second;
    }

    void note(const CsvRow &row, std::string reason, bool refused)
    {
        ImportNote n;
        n.row = row.number;
        for (size_t i = 0; i < row.size(); ++i) {
            if (i)
                n.text.push_back(separator_);
            n.text += row[i];
        }
        n.reason = std::move(reason);
        n.refused = refused;
        if (refused) {
            ++plan_.refusedCount;
            n.fields = row.strings();
        }
        plan_.notes.push_back(std::move(n));
    }

    void refuse(const CsvRow &row, const char *message) { note(row, message, true); }

    // An accepted row with a party value joins the rows before it with the same
    // value (blanks around it dropped, letters of either case alike).
    void joinParty(const CsvRow &row, std::string_view name)
    {
        const std::string_view value = field(row, columns_.party);
        if (value.empty())
            return;
        std::string key(value);
        for (char &c : key) {
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        }
        const auto [at, added] = partyOf_.emplace(std::move(key), partyRows_.size());
        if (added)
            partyRows_.emplace_back();
        partyRows_[at->second].emplace_back(name);
    }

    void planRow(const CsvRow &row)
    {
        using namespace entrytext;
        ++plan_.dataRows;
        const Target target = targetOf(field(row, columns_.list));
        if (target == Target::Unknown)
            return refuse(row, importtext::kUnknownList);
        if (target == Target::Meal)
            return planMealRow(row);

        const bool guest = target == Target::Guest;
        if (guest && guests_ >= kMaxGuests)
            return refuse(row, kGuestListFull);
        if (!guest && reserves_ >= kMaxReserves)
            return refuse(row, importtext::kReserveListFull);

        const std::string_view given = nameText(row, joined_);
        const std::string_view name = typed(given, guest ? 'g' : 'r', typedName_, key_);
        if (name.size() < 3 || name.size() > size_t(kNameWidth))
            return refuse(row, kNameLength);

        std::vector<std::string> changes;
        if (name.data() != given.data() && name != given)
            changes.push_back(replaceArg(importtext::kNameTakenAs, std::string(name)));
        // The key's place in the table is fetched while the row's other fields are read.
        guestKeys_.prefetch(key_);

        int table = 0;
        Meal *meal = nullptr;
        std::string newMeal;
        const std::string_view tableText = field(row, columns_.table);
        const std::string_view mealField = field(row, columns_.meal);
        if (guest) {
            if (!readTableText(tableText, table))
                return refuse(row, kBadTable);
            if (table > 0 && seated_[size_t(table)] >= kTableCapacity)
                return refuse(row, kTableFull);
            if (!mealField.empty()) {
                MealText &offered = mealText(mealField);
                const std::string &mealName = offered.name;
                if (mealName.size() < 3 || mealName.size() > size_t(kMealWidth))
                    return refuse(row, kMealLength);
                if (offered.meal) {
                    if (offered.meal->count >= kMaxMealGuests)
                        return refuse(row, kMealFull);
                    meal = offered.meal;
                } else {
                    if (mealsOnOffer_ >= kMaxMeals)
                        return refuse(row, importtext::kMealListFull);
                    newMeal = mealName;
                    if (mealName != mealField)
                        changes.push_back(replaceArg(importtext::kMealTakenAs, mealName));
                }
            }
        } else if (!tableText.empty() || !mealField.empty()) {
            changes.push_back(importtext::kReserveHasNoSeat);
        }

        if (reserveKeys_.contains(key_))
            return refuse(row, kInReserveList);
        // Nothing after this refuses a guest: the name's key goes in as it is looked up.
        if (guest ? !guestKeys_.insertNew(key_) : guestKeys_.contains(key_))
            return refuse(row, kInGuestList);

        if (!guest) {
            reserveKeys_.insert(key_);
            ++reserves_;
            plan_.reserves.emplace_back(name);
        } else {
            if (!newMeal.empty())
                meal = addMeal(newMeal);
            ++guests_;
            if (table > 0)
                ++seated_[size_t(table)];
            if (meal)
                ++meal->count;
            static_assert(size_t(kGuestLineWidth) <= LineList::kMaxLine);
            writeGuestLine(plan_.guests.append(size_t(kGuestLineWidth)), name,
                           meal ? std::string_view(meal->name) : std::string_view(), table);
        }
        if (columns_.party != ImportColumns::kNone)
            joinParty(row, name);
        if (!changes.empty())
            ++plan_.changedCount;
        for (std::string &change : changes)
            note(row, std::move(change), false);
    }

    Meal *addMeal(const std::string &name)
    {
        ++mealsOnOffer_;
        plan_.newMeals.push_back(name);
        return &meals_.emplace(comparisonKey(name), Meal{fitText(name, kMealWidth), 0}).first->second;
    }

    void planMealRow(const CsvRow &row)
    {
        using namespace entrytext;
        const std::string_view given = field(row, columns_.meal);
        const std::string name(typed(given, 'm', typedName_, key_));
        if (name.size() < 3 || name.size() > size_t(kMealWidth))
            return refuse(row, kMealLength);
        if (meals_.count(comparisonKey(name)))
            return refuse(row, kInMealList);
        if (mealsOnOffer_ >= kMaxMeals)
            return refuse(row, importtext::kMealListFull);
        addMeal(name);
        ++plan_.mealRows;
        if (name != given) {
            ++plan_.changedCount;
            note(row, replaceArg(importtext::kMealTakenAs, name), false);
        }
    }

    const ImportColumns columns_;
    char separator_;
    bool skipHeader_;
    PlainLetters letters_;
    ImportPlan plan_;
    KeySet guestKeys_;
    KeySet reserveKeys_;
    std::vector<MealText> mealTexts_;
    std::string joined_;    // the name's two fields joined
    std::string typedName_; // a name the key filter changed
    KeySet::Key key_;
    const KeyKinds guestKinds_{'g'};
    const KeyKinds reserveKinds_{'r'};
    const KeyKinds mealKinds_{'m'};
    std::array<int, 64> mealSlots_;               // by a meal text's packed words: its place in mealTexts_, or -1
    std::unordered_map<std::string, Meal> meals_; // by comparison key
    std::array<int, kMaxTable + 1> seated_{};
    std::vector<std::vector<std::string>> partyRows_; // the names of each party value, in order met
    std::unordered_map<std::string, size_t> partyOf_; // a party value's key: its place in partyRows_
    int guests_ = 0;
    int reserves_ = 0;
    int mealsOnOffer_ = 0;
};

} // namespace

size_t ImportPlan::guestsInParties() const
{
    size_t n = 0;
    for (const auto &party : parties)
        n += party.size();
    return n;
}

ImportPlan planImport(const GuestList &list, const CsvTable &table, const ImportColumns &columns, char separator,
                      const ImportProgress &progress)
{
    Planner planner(list, columns, separator, table.rowCount());
    const size_t first = columns.headerRow ? 1 : 0;
    const int total = int(table.rowCount() - std::min(first, table.rowCount()));
    for (size_t i = 0; i < table.rowCount(); ++i) {
        if (progress && i >= first && (i - first) % 1024 == 0 && !progress(int(i - first), total)) {
            ImportPlan plan = planner.take();
            plan.cancelled = true;
            return plan;
        }
        planner.add(table.row(i));
    }
    return planner.take();
}

struct ImportPlanner::Impl : Planner {
    using Planner::Planner;
};

ImportPlanner::ImportPlanner(const GuestList &list, const ImportColumns &columns, char separator, size_t expectedRows)
    : impl_(std::make_unique<Impl>(list, columns, separator, expectedRows))
{}

ImportPlanner::~ImportPlanner() = default;

void ImportPlanner::add(const CsvRow &row)
{
    impl_->add(row);
}

ImportPlan ImportPlanner::take()
{
    return impl_->take();
}

} // namespace corv
