// Applies a planned import to the list: every accepted row at once, as one change.
#pragma once

namespace corv {

class GuestList;
class TablePlan;
struct ImportPlan;

// The new meals, guests and reserve names join the list's lines and the list's
// counters, meal counts and table index are counted once for the whole list,
// so a long import costs about what opening a list of that size costs. The plan
// must have been made against the list as it stands.
void applyImport(GuestList &list, ImportPlan &&plan);
// The same, the plan kept: its lines are copied.
void applyImport(GuestList &list, const ImportPlan &plan);
// The same for the table plan's list, and the plan's parties join the seating
// wishes in the same step. The parties already there stay as they are: the
// imported names are new to both lists, so none of them was in a party.
void applyImport(TablePlan &tablePlan, ImportPlan &&plan);

} // namespace corv
