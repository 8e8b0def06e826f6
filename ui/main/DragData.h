// The dragged list travels in the drag's MIME data as its tag, so drop handlers
// know the source even when the event carries no source widget.
#pragma once

#include <QString>

class QMimeData;

namespace corv {

inline constexpr const char *kListMimeType = "application/x-corvelantine-list";
inline const QString kGuestTag = QStringLiteral("guestlist");
inline const QString kReserveTag = QStringLiteral("reslist");
inline const QString kMealTag = QStringLiteral("meallist");

QMimeData *makeListMime(const QString &tag);
// The source tag of a drag, or an empty text for anything that is not one of ours.
QString sourceTag(const QMimeData *mime);

} // namespace corv
