// Applies a planned import to the list: every accepted row at once, as one change.
#pragma once

namespace corv {

class GuestList;
struct ImportPlan;

// The new meals, guests and reserve names join the list's lines and the list's
// counters, meal counts and table index are counted once for the whole list,
// so a long import costs about what opening a list of that size costs. The plan
// must have been made against the list as it stands.
void applyImport(GuestList &list, ImportPlan &&plan);
// The same, the plan kept: its lines are copied.
void applyImport(GuestList &list, const ImportPlan &plan);

} // namespace corv
