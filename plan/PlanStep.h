// One change of the table plan as an undo step keeps it: a table before and after
// (absent: not placed), and/or the wishes before and after (shared, never copied).
#pragma once

#include "model/StepPart.h"
#include "plan/PlanTable.h"
#include "plan/PlanWishes.h"

#include <memory>
#include <optional>

namespace corv {

class TablePlan;

class PlanStep : public StepPart {
public:
    // A table changed: `before` and `after` absent where it was or is not placed.
    PlanStep(TablePlan &plan, int table, std::optional<PlanTable> before, std::optional<PlanTable> after);
    // The wishes changed.
    PlanStep(TablePlan &plan, std::shared_ptr<const PlanWishes> before, std::shared_ptr<const PlanWishes> after);

    void undo() override;
    void redo() override;
    size_t memoryBytes() const override;

private:
    TablePlan &plan_;
    int table_ = 0; // 0: the wishes
    std::optional<PlanTable> before_, after_;
    std::shared_ptr<const PlanWishes> wishesBefore_, wishesAfter_;
};

} // namespace corv
