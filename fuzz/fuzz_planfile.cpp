// Feeds arbitrary bytes to the plan-file reader. Whatever it accepts must write
// back to a file that reads the same, and load into a plan beside a list
// without changing the list; whatever it refuses must say why.
#include "model/EditHistory.h"
#include "model/GuestList.h"
#include "plan/PlanFile.h"
#include "plan/TablePlan.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace corv;

namespace {

void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_planfile: %s\n", what);
        std::abort();
    }
}

// A small list the wishes can name: a guest, a reserve name, a seated table.
struct Dinner {
    GuestList list;
    EditHistory history{list};
    TablePlan plan{list};
    Dinner()
    {
        list.addMeal("Fish", 0);
        list.addGuest("Ann Lee", 0, 4);
        list.addGuest("Bob Lee", -1, 7);
        list.addReserve("Cy Moss");
        list.setDataChanged(false);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    PlanFile reader;
    PlanContent content;
    if (!reader.read(bytes, content)) {
        require(!reader.errorString().isEmpty(), "a refusal without a reason");
        return 0;
    }
    for (const PlanTable &t : content.tables)
        require(planTableValid(t), "a table read out of range");

    // What was read writes back to a file that reads the same.
    PlanFile again;
    PlanContent back;
    require(again.read(PlanFile::write(content), back), "a written plan is refused");
    require(back.tables.size() == content.tables.size() && back.wishes == content.wishes,
            "a written plan reads back otherwise");

    Dinner d;
    const ListState before = d.list.state();
    d.plan.load(content);
    require(d.list.state().guests == before.guests && !d.list.dataChanged(), "loading a plan changed the list");
    for (int t : d.plan.shownTables())
        require(planTableValid(d.plan.table(t)), "a shown table out of range");
    // The plan goes on working: a change and its undo.
    if (d.plan.moveTable(4, 100, 200)) {
        d.history.undo();
        require(!d.list.dataChanged(), "undo did not come back to the saved point");
    }
    PlanFile third;
    PlanContent saved;
    require(third.read(PlanFile::write(d.plan.content()), saved), "the plan's own content is refused");
    return 0;
}
