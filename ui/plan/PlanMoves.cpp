/*
 * Forwards moves and fit checks to the guest move rules and shows a refusal as a message over the
 * caller's window, its text being the outcome's message.
 */
#include "ui/plan/PlanMoves.h"

#include "platform/MessageService.h"
#include "platform/Services.h"
#include "ui/entry/EntryTexts.h"
#include "ui/plan/GuestMoves.h"

namespace corv {

bool PlanMoves::move(QWidget *parent, const std::vector<std::string> &names, int table)
{
    const GuestMoveOutcome outcome = moveGuests(list_, names, table);
    if (outcome.refused) {
        services_.messages->show(parent, QString::fromLatin1(outcome.message.c_str()),
                                 QString::fromLatin1(entrytext::kErrorTitle), MsgButtons::Ok, MsgIcon::None);
        return false;
    }
    // Also reached when no guest needed to move, which counts as success.
    return true;
}

bool PlanMoves::fits(const std::vector<std::string> &names, int table) const
{
    return guestsFitTable(list_, names, table);
}

} // namespace corv
