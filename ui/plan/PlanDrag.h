// Guests dragged in the table plan: their names travel in the drag's MIME data,
// so a drop knows what it carries even when the event names no source.
#pragma once

#include <QPixmap>
#include <QString>

#include <string>
#include <vector>

class QMimeData;
class QWidget;

namespace corv {

inline constexpr const char *kPlanGuestsMimeType = "application/x-corvelantine-plan-guests";

// names: the guests' name fields (Windows-1252), as their lines hold them.
QMimeData *makePlanGuestsMime(const std::vector<std::string> &names);
// The names a drag carries; empty for anything that is not guests of the plan.
std::vector<std::string> planGuestsOf(const QMimeData *mime);

// Starts the drag of these guests from `source` and returns when it ends. The
// cursor shows the card with an arrow where the drop will be taken, the card
// struck through where the rules will refuse it.
void execPlanGuestsDrag(QWidget *source, const std::vector<std::string> &names);

QPixmap refusedDropCursorPixmap();

} // namespace corv
