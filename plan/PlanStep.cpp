#include "plan/PlanStep.h"

#include "plan/TablePlan.h"

namespace corv {

PlanStep::PlanStep(TablePlan &plan, int table, std::optional<PlanTable> before, std::optional<PlanTable> after)
    : plan_(plan), table_(table), before_(std::move(before)), after_(std::move(after))
{}

PlanStep::PlanStep(TablePlan &plan, std::shared_ptr<const PlanWishes> before, std::shared_ptr<const PlanWishes> after)
    : plan_(plan), wishesBefore_(std::move(before)), wishesAfter_(std::move(after))
{}

void PlanStep::undo()
{
    if (table_)
        plan_.putTable(table_, before_);
    else
        plan_.putWishes(wishesBefore_);
}

void PlanStep::redo()
{
    if (table_)
        plan_.putTable(table_, after_);
    else
        plan_.putWishes(wishesAfter_);
}

size_t PlanStep::memoryBytes() const
{
    // The wishes are shared with the plan and the steps beside this one; a table's
    // texts mostly fit their strings' own room.
    auto heap = [](const std::optional<PlanTable> &t) {
        return t ? (t->name.capacity() > 15 ? t->name.capacity() + 1 : 0) +
                       (t->extra.capacity() > 15 ? t->extra.capacity() + 1 : 0)
                 : 0;
    };
    return sizeof(*this) + heap(before_) + heap(after_);
}

} // namespace corv
