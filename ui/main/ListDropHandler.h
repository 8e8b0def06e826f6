// What a drop target asks the main window while an entry is dragged over it.
#pragma once

#include <QPoint>
#include <QString>

class QMimeData;
class QWidget;

namespace corv {

class ListDropHandler {
public:
    virtual ~ListDropHandler() = default;
    // Whether the target reacts to a drag from the list with this tag at all.
    virtual bool reactsTo(QWidget *target, const QString &tag) const = 0;
    // The pointer moved over the target (position in the target's own pixels).
    // Returns true when the drop cursor is to be shown.
    virtual bool dragMoved(QWidget *target, const QString &tag, QPoint position) = 0;
    virtual void dragLeft(QWidget *target, const QString &tag) = 0;
    virtual void dropped(QWidget *target, const QString &tag) = 0;
};

// The tag of a drag the target reacts to, or an empty text.
QString reactingTag(const ListDropHandler *handler, QWidget *target, const QMimeData *mime);

} // namespace corv
