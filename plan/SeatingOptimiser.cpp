/*
 * Builds three greedy seatings, keeps the best and improves it by simulated annealing.
 * SeatingSearch holds one current seating, and moveGuest shifts one guest in it while keeping
 * loads, rooms, party spread and cost in line. Guests without a seat sit at an extra place, the
 * pool, numbered after the last table, so exchanging them with seated guests works like a swap
 * between tables. optimiseSeating calls start, then anneal, then bestTables, an order they depend
 * on, and hands the result to reviewSeating.
 */
#include "plan/SeatingOptimiser.h"

#include "plan/SeatingInstance.h"
#include "plan/SeatingReview.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace corv {

namespace {

// splitmix64: small, fast and the same on every machine, unlike the standard
// library's distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Scales the top 32 bits to 0 to n - 1: with n = 10, a draw of 0x80000000 gives 5. n must be
    // above 0, since n = 0 still gives 0, which is no index into an empty list.
    int below(int n) { return int(((next() >> 32) * std::uint64_t(n)) >> 32); }
    double unit() { return double(next() >> 11) * 0x1.0p-53; }

private:
    std::uint64_t state_;
};

// Leaves out the number of guests without a seat: it is the same in every full seating the search
// builds, because the pool has room only for those the free seats cannot take.
struct Cost {
    int broken = 0;
    int separated = 0;
    long long evenness = 0;

    bool operator<(const Cost &o) const
    {
        return std::tie(broken, separated, evenness) < std::tie(o.broken, o.separated, o.evenness);
    }
    bool operator==(const Cost &o) const = default;
    // The annealing's single figure: each term outweighs any one step's change
    // of the terms after it.
    double energy() const { return broken + 0.01 * separated + 1e-7 * double(evenness); }
};

class SeatingSearch {
public:
    explicit SeatingSearch(const SeatingInstance &instance);

    void start();
    // False when the progress callback stopped it.
    bool anneal(long long steps, std::uint64_t seed, const std::function<bool(double)> &progress);
    std::vector<int> bestTables() const;

private:
    enum class Greedy { Emptiest, Fullest, InOrder };
    void unseatAll();
    void seatGreedily(Greedy rule);
    void moveGuest(int g, int to);
    void recomputeCost();
    void piece(int g, int place, int kind, unsigned choice, std::vector<int> &out) const;
    bool pad(int place, int count, std::vector<int> &out, Random &random);
    bool unhappy(int g) const;
    void propose(Random &random);
    void revert();
    void snapshot();
    long long evennessBound() const;

    const SeatingInstance &in_;
    int pool_ = 0; // the place of the guests without a seat
    std::vector<int> place_, load_, room_;
    std::vector<std::vector<int>> at_;                      // movable guests per place
    std::vector<int> slot_;                                 // a guest's index in at_
    std::vector<std::vector<std::pair<int, int>>> partyAt_; // per party: (place, guests there)
    std::vector<int> block_;                                // per guest: its parties joined into one
    std::vector<std::vector<int>> blockMovable_;
    std::vector<int> dest_; // places that can take guests
    Cost cost_, best_;
    std::vector<int> bestPlace_;
    std::vector<std::pair<int, int>> journal_; // (guest, place it left) of the step being tried
    std::vector<int> moveA_, moveB_;
    std::vector<unsigned> mark_;
    // Raising it by one makes the old marks in mark_ stale at once, with no need to clear the
    // list.
    unsigned stamp_ = 0;
};

SeatingSearch::SeatingSearch(const SeatingInstance &instance) : in_(instance), pool_(instance.tables)
{
    const int places = pool_ + 1;
    place_.assign(size_t(in_.guests), -1);
    load_.assign(size_t(places), 0);
    room_.assign(size_t(places), 0);
    at_.resize(size_t(places));
    slot_.assign(size_t(in_.guests), -1);
    mark_.assign(size_t(in_.guests), 0);
    partyAt_.resize(in_.party.size());
    for (int t = 0; t < pool_; ++t) {
        load_[size_t(t)] = in_.fixedLoad[size_t(t)];
        room_[size_t(t)] = in_.freeSeats[size_t(t)];
        if (room_[size_t(t)] > 0)
            dest_.push_back(t);
    }
    // With 12 guests to place and 10 free seats the pool has room for 2. With 8 guests it has none
    // and stays out of dest_, so no step picks it as a destination.
    room_[size_t(pool_)] = int(in_.movable.size()) - in_.toSeat();
    if (room_[size_t(pool_)] > 0)
        dest_.push_back(pool_);
    for (int g = 0; g < in_.guests; ++g)
        place_[size_t(g)] = in_.fixed[size_t(g)];

    // Parties that share a guest must sit together as one.
    std::vector<int> parent(size_t(in_.guests));
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int g) {
        while (parent[size_t(g)] != g)
            g = parent[size_t(g)] = parent[size_t(parent[size_t(g)])];
        return g;
    };
    // Parties {1, 2} and {2, 5} end up under one root, hence in one block. Fixed guests take part
    // here too, so two parties that share only a fixed guest are joined as well.
    for (const std::vector<int> &members : in_.party)
        for (size_t i = 1; i < members.size(); ++i)
            parent[size_t(root(members[i]))] = root(members[0]);
    std::vector<int> blockOfRoot(size_t(in_.guests), -1);
    block_.assign(size_t(in_.guests), -1);
    // Only guests to place enter a block. Walking them in ascending order numbers the blocks by
    // their first such guest, which is the order the InOrder seating relies on.
    for (int g : in_.movable) {
        int &b = blockOfRoot[size_t(root(g))];
        if (b < 0) {
            b = int(blockMovable_.size());
            blockMovable_.emplace_back();
        }
        block_[size_t(g)] = b;
        blockMovable_[size_t(b)].push_back(g);
    }
}

// Updates the cost by the difference instead of counting afresh, so partyAt_ must already match
// place_, as recomputeCost leaves it. It does not check room_: the caller must see that the move,
// or the whole swap, fits. A place of -1 means g is not seated yet and has no list entry to
// remove.
void SeatingSearch::moveGuest(int g, int to)
{
    const int from = place_[size_t(g)];
    if (from >= 0) {
        // Going from n guests to n - 1 lowers the sum of squares by 2n - 1: from 4 guests to 3 it
        // is 16 - 9 = 7. The pool does not count towards evenness.
        if (from < pool_)
            cost_.evenness -= 2LL * load_[size_t(from)] - 1;
        --load_[size_t(from)];
        ++room_[size_t(from)];
        std::vector<int> &list = at_[size_t(from)];
        const int s = slot_[size_t(g)];
        list[size_t(s)] = list.back();
        slot_[size_t(list[size_t(s)])] = s;
        list.pop_back();
    }
    if (to < pool_)
        cost_.evenness += 2LL * load_[size_t(to)] + 1;
    ++load_[size_t(to)];
    --room_[size_t(to)];
    slot_[size_t(g)] = int(at_[size_t(to)].size());
    at_[size_t(to)].push_back(g);

    for (const auto &[other, pair] : in_.apartOf[size_t(g)]) {
        const int there = place_[size_t(other)];
        if (there == from && from >= 0 && from < pool_)
            --cost_.broken;
        if (there == to && to < pool_)
            ++cost_.broken;
    }
    for (int p : in_.partiesOf[size_t(g)]) {
        std::vector<std::pair<int, int>> &places = partyAt_[size_t(p)];
        const size_t before = places.size();
        int mostBefore = 0, mostAfter = 0;
        for (const auto &[where, count] : places)
            mostBefore = std::max(mostBefore, count);
        int left = -1, joined = -1;
        for (size_t i = 0; i < places.size(); ++i) {
            if (places[i].first == from)
                left = int(i);
            else if (places[i].first == to)
                joined = int(i);
        }
        if (joined >= 0)
            ++places[size_t(joined)].second;
        else
            places.push_back({to, 1});
        // Done after the arrival is recorded, because filling the gap with the last entry can
        // leave joined pointing at the wrong one.
        if (left >= 0 && --places[size_t(left)].second == 0) {
            places[size_t(left)] = places.back();
            places.pop_back();
        }
        for (const auto &[where, count] : places)
            mostAfter = std::max(mostAfter, count);
        // A party of 6 going from 4 and 2 to 3 and 3 stays broken, so broken is unchanged while
        // separated rises from 2 to 3. The party's size cancels out, leaving the difference
        // between the largest groups.
        cost_.broken += int(places.size() > 1) - int(before > 1);
        cost_.separated += mostBefore - mostAfter;
    }
    place_[size_t(g)] = to;
}

// Counts afresh from place_ and load_ and rebuilds partyAt_, so both must be set before the call.
void SeatingSearch::recomputeCost()
{
    cost_ = {};
    for (int t = 0; t < pool_; ++t)
        cost_.evenness += 1LL * load_[size_t(t)] * load_[size_t(t)];
    for (size_t p = 0; p < in_.party.size(); ++p) {
        std::vector<std::pair<int, int>> &places = partyAt_[p];
        places.clear();
        for (int g : in_.party[p]) {
            auto it =
                std::find_if(places.begin(), places.end(), [&](const auto &e) { return e.first == place_[size_t(g)]; });
            if (it == places.end())
                places.push_back({place_[size_t(g)], 1});
            else
                ++it->second;
        }
        int most = 0;
        for (const auto &[where, count] : places)
            most = std::max(most, count);
        cost_.separated += int(in_.party[p].size()) - most;
        cost_.broken += int(places.size() > 1);
    }
    for (const auto &[a, b] : in_.apart)
        if (a >= 0 && place_[size_t(a)] >= 0 && place_[size_t(a)] == place_[size_t(b)] && place_[size_t(a)] < pool_)
            ++cost_.broken;
}

// Takes every guest to place off its seat: they count at place -1 until seated.
void SeatingSearch::unseatAll()
{
    for (int t = 0; t < pool_; ++t) {
        load_[size_t(t)] = in_.fixedLoad[size_t(t)];
        room_[size_t(t)] = in_.freeSeats[size_t(t)];
    }
    load_[size_t(pool_)] = 0;
    room_[size_t(pool_)] = int(in_.movable.size()) - in_.toSeat();
    for (std::vector<int> &list : at_)
        list.clear();
    for (int g : in_.movable)
        place_[size_t(g)] = -1;
    recomputeCost();
}

// One greedy seating. Largest parties first, each at the table where its
// parties already sit, that clashes least, and then the emptiest (Emptiest) or
// the fullest that holds it (Fullest); or the first-fit baseline's own rule
// (InOrder), so the search never starts worse than it.
void SeatingSearch::seatGreedily(Greedy rule)
{
    unseatAll();
    std::vector<int> order(blockMovable_.size());
    std::iota(order.begin(), order.end(), 0);
    if (rule != Greedy::InOrder)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return blockMovable_[size_t(a)].size() > blockMovable_[size_t(b)].size();
        });

    std::vector<int> clash(size_t(pool_ + 1), 0), together(size_t(pool_ + 1), 0);
    for (int b : order) {
        const std::vector<int> &members = blockMovable_[size_t(b)];
        const int size = int(members.size());
        std::fill(clash.begin(), clash.end(), 0);
        std::fill(together.begin(), together.end(), 0);
        if (rule != Greedy::InOrder) {
            // Where the block's parties already sit (their fixed guests).
            for (int g : members)
                for (int p : in_.partiesOf[size_t(g)])
                    for (const auto &[where, count] : partyAt_[size_t(p)])
                        if (where >= 0)
                            together[size_t(where)] += count;
            for (int g : members)
                for (const auto &[other, pair] : in_.apartOf[size_t(g)])
                    if (place_[size_t(other)] >= 0 && place_[size_t(other)] < pool_)
                        ++clash[size_t(place_[size_t(other)])];
        }

        int chosen = -1;
        const int sign = rule == Greedy::Fullest ? -1 : 1;
        // The smallest key wins, so company already at a table enters negated. Load only decides
        // between tables equal in company and clashes, and the index settles ties, which keeps the
        // choice repeatable. For InOrder the first three parts are 0 and the lowest index wins.
        auto key = [&](int t) {
            return std::make_tuple(-together[size_t(t)], clash[size_t(t)],
                                   rule == Greedy::InOrder ? 0 : sign * load_[size_t(t)], t);
        };
        for (int t : dest_)
            if (t < pool_ && room_[size_t(t)] >= size && (chosen < 0 || key(t) < key(chosen)))
                chosen = t;
        // A block that fits no table may wait in the pool as a whole. If its parties have no fixed
        // guest, that leaves them unbroken, where a split would not.
        if (chosen < 0 && rule != Greedy::InOrder && room_[size_t(pool_)] >= size)
            chosen = pool_;
        if (chosen >= 0) {
            for (int g : members)
                moveGuest(g, chosen);
            continue;
        }
        // No table has room for all of them: as few pieces as the room allows.
        for (int g : members) {
            int t0 = -1;
            auto split = [&](int t) {
                if (rule == Greedy::InOrder)
                    return std::make_tuple(0, 0, 0, t);
                // For a block of 5 and tables with 3 and 2 free seats, the first guest takes the
                // roomier table. together then rises there and draws the next two, and the last
                // two go to the other table.
                return std::make_tuple(-together[size_t(t)], -room_[size_t(t)], clash[size_t(t)], t);
            };
            for (int t : dest_)
                if (t < pool_ && room_[size_t(t)] > 0 && (t0 < 0 || split(t) < split(t0)))
                    t0 = t;
            if (t0 < 0)
                t0 = pool_;
            moveGuest(g, t0);
            ++together[size_t(t0)];
        }
    }
    recomputeCost();
}

// The best of the greedy seatings, kept as the best so far and the start.
void SeatingSearch::start()
{
    std::vector<int> chosen;
    Cost chosenCost;
    for (Greedy rule : {Greedy::Emptiest, Greedy::Fullest, Greedy::InOrder}) {
        seatGreedily(rule);
        if (chosen.empty() || cost_ < chosenCost) {
            chosen = place_;
            chosenCost = cost_;
        }
    }
    // The chosen seating is replayed through moveGuest, not just copied into place_, because the
    // lists, slots, rooms and party counts still describe the last greedy seating.
    unseatAll();
    for (int g : in_.movable)
        moveGuest(g, chosen[size_t(g)]);
    recomputeCost();
    best_ = cost_;
    bestPlace_ = place_;
}

// The guests who move with g from `place`: g alone (kind 0), the guests of one
// of its parties there (1; `choice` picks which when it has several), or of all
// its parties joined (2).
void SeatingSearch::piece(int g, int place, int kind, unsigned choice, std::vector<int> &out) const
{
    const std::vector<int> &parties = in_.partiesOf[size_t(g)];
    if (kind == 0 || parties.empty()) {
        out.push_back(g);
        return;
    }
    if (kind == 1 && parties.size() > 1) {
        const int p = parties[size_t(choice % parties.size())];
        for (int m : in_.party[size_t(p)])
            if (place_[size_t(m)] == place && in_.fixed[size_t(m)] < 0)
                out.push_back(m);
        return;
    }
    for (int m : blockMovable_[size_t(block_[size_t(g)])])
        if (place_[size_t(m)] == place)
            out.push_back(m);
}

// Adds `count` more guests of `place` who are not marked yet, guests of no party first.
bool SeatingSearch::pad(int place, int count, std::vector<int> &out, Random &random)
{
    const std::vector<int> &there = at_[size_t(place)];
    // Asked for 2 guests, it makes up to 8 draws for guests alone in their block, then up to 16
    // for anyone unmarked. It can therefore fail although enough guests are there, and propose
    // then drops the step.
    int tries = 2 * count + 4;
    for (int pass = 0; pass < 2 && count > 0; ++pass) {
        for (int i = 0; i < tries && count > 0; ++i) {
            if (there.empty())
                return false;
            const int h = there[size_t(random.below(int(there.size())))];
            if (mark_[size_t(h)] == stamp_)
                continue;
            if (pass == 0 && blockMovable_[size_t(block_[size_t(h)])].size() > 1)
                continue;
            mark_[size_t(h)] = stamp_;
            out.push_back(h);
            --count;
        }
        tries *= 2;
    }
    return count == 0;
}

// True when a wish of g is broken where it sits.
bool SeatingSearch::unhappy(int g) const
{
    for (int p : in_.partiesOf[size_t(g)])
        if (partyAt_[size_t(p)].size() > 1)
            return true;
    const int here = place_[size_t(g)];
    for (const auto &[other, pair] : in_.apartOf[size_t(g)])
        if (place_[size_t(other)] == here && here < pool_)
            return true;
    return false;
}

// Tries one random step: a guest, alone or with companions, goes to another place, in exchange for
// guests from there when room is short. All checks come before the first moveGuest, so a step
// given up leaves the seating untouched and journal_ empty, which anneal takes as nothing to
// judge.
void SeatingSearch::propose(Random &random)
{
    journal_.clear();
    const std::vector<int> &movable = in_.movable;
    // Most steps start from a guest whose wish is broken, when a few draws find one.
    int g = movable[size_t(random.below(int(movable.size())))];
    for (int draw = 0; draw < 4 && cost_.broken > 0 && !unhappy(g); ++draw)
        g = movable[size_t(random.below(int(movable.size())))];
    const int a = place_[size_t(g)];
    const int b = dest_[size_t(random.below(int(dest_.size())))];
    if (a == b)
        return;
    const int roll = random.below(100);
    const int kind = roll < 40 ? 0 : roll < 70 ? 1 : 2;
    const unsigned choice = unsigned(random.next() >> 40);
    moveA_.clear();
    moveB_.clear();
    piece(g, a, kind, choice, moveA_);

    if (room_[size_t(b)] < int(moveA_.size())) {
        const std::vector<int> &there = at_[size_t(b)];
        if (there.empty())
            return;
        const int h = there[size_t(random.below(int(there.size())))];
        piece(h, b, kind, choice, moveB_);
        ++stamp_;
        for (int m : moveA_)
            mark_[size_t(m)] = stamp_;
        for (int m : moveB_)
            mark_[size_t(m)] = stamp_;
        // The net gain of each side must fit its room. With 4 guests coming to b, 1 seat free
        // there and 1 guest leaving, 2 more must leave. At most one of the two figures is above 0,
        // since together they make minus the sum of both rooms.
        const int moreFromB = int(moveA_.size()) - room_[size_t(b)] - int(moveB_.size());
        const int moreFromA = int(moveB_.size()) - room_[size_t(a)] - int(moveA_.size());
        if (moreFromB > 0 && !pad(b, moreFromB, moveB_, random))
            return;
        if (moreFromA > 0 && !pad(a, moreFromA, moveA_, random))
            return;
    }
    // During a swap the room of b can drop below 0 until the second loop takes its guests away.
    for (int m : moveA_) {
        journal_.push_back({m, a});
        moveGuest(m, b);
    }
    for (int m : moveB_) {
        journal_.push_back({m, b});
        moveGuest(m, a);
    }
}

void SeatingSearch::revert()
{
    // Going back through moveGuest restores the counts and cost_ exactly, as its parts are whole
    // numbers. The order inside the at_ lists may differ afterwards, which only affects later
    // draws.
    for (auto it = journal_.rbegin(); it != journal_.rend(); ++it)
        moveGuest(it->first, it->second);
    journal_.clear();
}

void SeatingSearch::snapshot()
{
    if (cost_ < best_) {
        best_ = cost_;
        bestPlace_ = place_;
    }
}

// The evenness of the emptiest tables filled first: no seating does better.
long long SeatingSearch::evennessBound() const
{
    // One more guest at a table of n adds 2n + 1, so filling the emptiest table with room gives
    // the lowest sum. Loads 3 and 0, with ample room and 4 guests to add, end at 4 and 3: a sum of
    // 25.
    std::vector<int> load(in_.fixedLoad), room(in_.freeSeats);
    for (int left = in_.toSeat(); left > 0; --left) {
        int t0 = -1;
        for (int t = 0; t < pool_; ++t)
            if (room[size_t(t)] > 0 && (t0 < 0 || load[size_t(t)] < load[size_t(t0)]))
                t0 = t;
        ++load[size_t(t0)];
        --room[size_t(t0)];
    }
    long long sum = 0;
    for (int l : load)
        sum += 1LL * l * l;
    return sum;
}

bool SeatingSearch::anneal(long long steps, std::uint64_t seed, const std::function<bool(double)> &progress)
{
    if (in_.movable.empty() || dest_.size() < 2 || steps <= 0)
        return true;
    // Nothing can beat this cost, so reaching it ends the search early. It may be out of reach,
    // and then the steps run to their end.
    const Cost perfect{0, 0, evennessBound()};
    if (cost_ == perfect)
        return true;
    Random random(seed);
    const double hot = 0.6, cold = 1e-8;
    // The factor that takes the temperature from hot to cold in `steps` multiplications. At 0.6
    // one more broken wish passes with a chance of exp(-1 / 0.6), about 0.19; near 1e-8 even
    // evenness rising by 2 passes with only exp(-20).
    const double cooling = std::pow(cold / hot, 1.0 / double(steps));
    double temperature = hot;
    for (long long step = 0; step < steps; ++step, temperature *= cooling) {
        if ((step & 4095) == 0 && progress && !progress(double(step) / double(steps)))
            return false;
        const Cost before = cost_;
        propose(random);
        if (journal_.empty())
            continue;
        const double rise = cost_.energy() - before.energy();
        if (rise > 0 && random.unit() >= std::exp(-rise / temperature)) {
            revert();
            continue;
        }
        // A snapshot may copy the place of every guest, so it is tried at once only for fewer
        // broken wishes and otherwise on every 256th step at most. The call after the loop catches
        // the final seating.
        if (cost_.broken < best_.broken || (step & 255) == 0)
            snapshot();
        if (cost_ == perfect)
            break;
    }
    snapshot();
    return true;
}

// Guests with no wish are interchangeable: those earlier in the list get the
// lower tables and the seats, so who goes without is the last, as before.
std::vector<int> SeatingSearch::bestTables() const
{
    std::vector<int> plain, places;
    for (int g : in_.movable) {
        if (in_.partiesOf[size_t(g)].empty() && in_.apartOf[size_t(g)].empty()) {
            plain.push_back(g);
            places.push_back(bestPlace_[size_t(g)]);
        }
    }
    std::vector<int> tables(bestPlace_);
    // The pool has the highest number, so it falls to the last plain guests: guests 3, 5 and 8 at
    // places 4, 2 and 0, with 4 the pool, get 0, 2 and no seat. Each table keeps its number of
    // guests, so the cost stays the same.
    std::sort(places.begin(), places.end());
    for (size_t i = 0; i < plain.size(); ++i)
        tables[size_t(plain[i])] = places[i];
    for (int &t : tables)
        if (t >= pool_)
            t = -1;
    return tables;
}

} // namespace

// 100 guests to place give 40000 steps; from 4950 guests on it stays at 1010000.
long long defaultSeatingSteps(int guestsToPlace)
{
    // Past the seats 99 tables hold, more guests only wait without a seat.
    return 20000 + 200LL * std::clamp(guestsToPlace, 0, 4950);
}

SeatingOutcome optimiseSeating(const SeatingProblem &problem, const SeatingOptions &options)
{
    const SeatingInstance instance(problem);
    SeatingSearch search(instance);
    search.start();
    const long long steps = options.steps > 0 ? options.steps : defaultSeatingSteps(int(instance.movable.size()));
    // A cancelled run returns no seating at all, not the best one so far.
    if (!search.anneal(steps, options.seed, options.progress)) {
        SeatingOutcome cancelled;
        cancelled.cancelled = true;
        return cancelled;
    }
    if (options.progress)
        options.progress(1.0);
    return reviewSeating(instance, search.bestTables());
}

} // namespace corv
