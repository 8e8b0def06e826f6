// Validation and commit of one confirmed entry of the entry dialog: the checks in
// their fixed order, then the list operations. The dialog applies the outcome.
#pragma once

#include <optional>
#include <string>

namespace corv {

class GuestList;
struct EditState;

enum class EntryField { Name, Meal, Table };

// What the user confirmed, as the dialog's fields hold it.
struct EntryInput {
    std::string name;      // the name field's text; leading spaces are dropped here
    int mealPosition = -1; // drop-down index - 1: -1 no meal, else a meal-list position
    std::string tableText; // the table field's text
    bool doneFlag = false; // Done (or a closing Ok) pressed since the dialog opened
};

struct EntryOutcome {
    enum class Kind { Refused, NothingToDo, Added, Changed };
    Kind kind = Kind::NothingToDo;
    bool closes = false;                 // the commit closed the dialog
    bool statusCleared = false;          // validation ran past the empty-entry rule
    std::string message;                 // refusal text, shown titled "ERROR"
    EntryField field = EntryField::Name; // the field to select after a refusal
    std::optional<std::string> nameText; // put back into the name field

    bool refused() const { return kind == Kind::Refused; }
    // The dialog's accepted flag: 'y' when refused or when the commit closed it.
    char acceptedFlag() const { return refused() || closes ? 'y' : 'n'; }
};

class EntryRules {
public:
    // Positions of the entry being changed or moved come from `state`; the
    // duplicate lookups leave their results there.
    EntryRules(GuestList &list, EditState &state);

    // By the state's entry list: names for 'g' and 'r', meals for 'm'.
    EntryOutcome validateAndCommit(const EntryInput &input);
    EntryOutcome validateAndCommitName(const EntryInput &input);
    EntryOutcome validateAndCommitMeal(const EntryInput &input);

    // The meal-list position of a guest line's meal field, -1 for none.
    int mealPositionOf(const std::string &mealField) const;

private:
    GuestList &list_;
    EditState &state_;
};

} // namespace corv
