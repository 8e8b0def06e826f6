// The seating wishes changed as the commands change them (Keep Together, Keep
// Apart, a party from an import) and read as the menus list them. Plain data:
// the caller hands the result to TablePlan::setWishes as one step.
#pragma once

#include "plan/PlanWishes.h"

#include <string>
#include <vector>

namespace corv {

// The guests sit together: their parties, if they have any, and they become one
// party (a guest is in one party at most). Fewer than two guests change nothing.
PlanWishes keepTogether(PlanWishes wishes, const std::vector<std::string> &guests);
// The two guests do not share a table; a pair already there changes nothing.
PlanWishes keepApart(PlanWishes wishes, const std::string &guest, const std::string &other);
// The guest leaves its party; a party left with one guest is gone.
PlanWishes leaveParty(PlanWishes wishes, const std::string &guest);
// The pair is no longer kept apart.
PlanWishes stopKeepingApart(PlanWishes wishes, const std::string &guest, const std::string &other);

// The guest's party (itself included) or an empty list; the guests kept apart from it.
std::vector<std::string> partyOf(const PlanWishes &wishes, const std::string &guest);
std::vector<std::string> keptApartFrom(const PlanWishes &wishes, const std::string &guest);

} // namespace corv
