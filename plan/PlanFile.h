// The plan file's JSON form, read and written with Qt's JSON classes. The file
// lies beside its list: party.LST -> party.LST.plan.
//
// Reading refuses the whole file, with errorString() set and nothing returned,
// when it is not JSON, is cut short, is no plan ("corvelantinePlan" missing or not
// a whole number), comes from a newer form, or a member this form knows has the
// wrong type or a value out of range (a table outside 1-99 or listed twice, seats
// outside 1-50, a name over 30 characters, a place that is not whole
// centimetres, a shape other than "round" or "rectangle"): what cannot be trusted
// is not half read and then written back without its damage noticed. Members it
// does not know, at the top and in a table, are kept as they were. Whether the
// wishes' names are on the list is TablePlan::load's business.
#pragma once

#include "plan/PlanContent.h"

#include <QByteArray>
#include <QString>

namespace corv {

class PlanFile {
public:
    // Larger files are refused before they are read: a full plan is well under 1 MB.
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

    static QString pathFor(const QString &listPath) { return listPath + QStringLiteral(".plan"); }

    bool read(const QByteArray &bytes, PlanContent &content);
    // The reason the last read failed, for the message that names the file.
    const QString &errorString() const { return error_; }
    // Whether the last read failed because a newer version wrote the file.
    bool newerForm() const { return newer_; }

    static QByteArray write(const PlanContent &content);

private:
    bool fail(const QString &reason);

    QString error_;
    bool newer_ = false;
};

} // namespace corv
