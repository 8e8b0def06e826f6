/*
 * Turns a plan file's JSON into a PlanContent and back. read checks the size, the syntax, the
 * form's version and then each member in turn, filling a content of its own that reaches the
 * caller only after the last check; refusals go through fail, which keeps the reason. Members
 * without a meaning here travel as JSON text in the `extra` strings, and write starts each object
 * from that text before it puts the known members in.
 */
#include "plan/PlanFile.h"

#include "platform/Cp1252.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace corv {

namespace {

const QString kVersion = QStringLiteral("corvelantinePlan");
const QString kTables = QStringLiteral("tables");
const QString kParties = QStringLiteral("parties");
const QString kApart = QStringLiteral("apart");
const QString kTable = QStringLiteral("table");
const QString kName = QStringLiteral("name");
const QString kShape = QStringLiteral("shape");
const QString kSeats = QStringLiteral("seats");
const QString kX = QStringLiteral("x");
const QString kY = QStringLiteral("y");
const QString kKeep = QStringLiteral("keep");
const QString kRound = QStringLiteral("round");
const QString kRectangle = QStringLiteral("rectangle");

// A whole number within [low, high], or nothing.
std::optional<int> wholeNumber(const QJsonValue &v, int low, int high)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // The range is tested before the cast, since converting a double that int cannot hold is
    // undefined. 3.0 passes, 3.5 does not; a missing member is no double and gives nothing as
    // well.
    if (!std::isfinite(d) || d != std::floor(d) || d < low || d > high)
        return std::nullopt;
    return int(d);
}

// Takes the object by value, so removing the known members leaves the caller's untouched. With
// "table" known, {"table":3,"colour":"red"} gives {"colour":"red"}; with nothing left over the
// result is empty, not "{}".
std::string extraOf(QJsonObject object, std::initializer_list<QString> known)
{
    for (const QString &k : known)
        object.remove(k);
    if (object.isEmpty())
        return {};
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return std::string(text.constData(), size_t(text.size()));
}

QJsonObject objectOf(const std::string &extra)
{
    if (extra.empty())
        return {};
    // Text that does not parse, or is no object, gives an empty object.
    return QJsonDocument::fromJson(QByteArray(extra.data(), qsizetype(extra.size()))).object();
}

QString text(const std::string &cp1252)
{
    return fromCp1252(cp1252);
}

} // namespace

// Returns false so that a refusal is one return statement, also from the lambdas in read.
bool PlanFile::fail(const QString &reason)
{
    error_ = reason;
    return false;
}

// On failure `content` keeps what it held. The reason and the newer mark are cleared first, so
// they speak of this call only.
bool PlanFile::read(const QByteArray &bytes, PlanContent &content)
{
    error_.clear();
    newer_ = false;
    if (bytes.size() > kMaxBytes)
        return fail(QStringLiteral("The file is too large for a table plan."));
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError) {
        // Running out of bytes counts as cut short, whatever error the parser names: an offset at
        // or past the end says so too.
        if (parse.error == QJsonParseError::UnterminatedObject || parse.error == QJsonParseError::UnterminatedArray ||
            parse.error == QJsonParseError::UnterminatedString || parse.offset >= bytes.size())
            return fail(QStringLiteral("The file is cut short."));
        return fail(
            QStringLiteral("The file is not a table plan: %1 at byte %2.").arg(parse.errorString()).arg(parse.offset));
    }
    if (!doc.isObject())
        return fail(QStringLiteral("The file is not a table plan."));
    const QJsonObject top = doc.object();
    const QJsonValue version = top.value(kVersion);
    const auto form = wholeNumber(version, 1, std::numeric_limits<int>::max());
    if (!form) {
        // A number above 1 that is no whole int, such as 1.5 or 1e12, is taken for a newer form;
        // 0, a negative number or text is no plan at all.
        if (version.isDouble() && version.toDouble() > 1)
            return newer_ = true, fail(QStringLiteral("A newer version of Corvelantine wrote it."));
        return fail(QStringLiteral("The file is not a table plan."));
    }
    // Tested before any other member is looked at, because a newer form may give them another
    // meaning.
    if (*form > kPlanFormVersion) {
        newer_ = true;
        return fail(QStringLiteral("A newer version of Corvelantine wrote it (plan form %1).").arg(*form));
    }

    PlanContent c;
    const QJsonValue tables = top.value(kTables);
    // A missing list is allowed and reads as empty, but an explicit null is refused. Parties and
    // apart pairs below follow the same rule.
    if (!tables.isUndefined() && !tables.isArray())
        return fail(QStringLiteral("Its tables are not a list."));
    // Indexed by table number; 1 to 99 is assured by wholeNumber before each use.
    bool seen[100] = {};
    int index = 0;
    for (const QJsonValue &value : tables.toArray()) {
        ++index;
        if (!value.isObject())
            return fail(QStringLiteral("Table entry %1 is not a table.").arg(index));
        const QJsonObject o = value.toObject();
        PlanTable t;
        const auto number = wholeNumber(o.value(kTable), 1, 99);
        if (!number)
            return fail(QStringLiteral("Table entry %1 has no table number from 1 to 99.").arg(index));
        t.number = *number;
        if (seen[t.number])
            return fail(QStringLiteral("Table %1 is listed twice.").arg(t.number));
        seen[t.number] = true;
        // Holds t by reference and names its number, so it serves only once the number is set.
        auto bad = [&](const QString &what) {
            return fail(QStringLiteral("Table %1 has %2.").arg(t.number).arg(what));
        };
        if (o.contains(kName)) {
            const QJsonValue n = o.value(kName);
            // A null name reads as no name. The length is checked on the text as Qt holds it,
            // before the conversion.
            if (!n.isString() && !n.isNull())
                return bad(QStringLiteral("a name that is not text"));
            if (n.toString().size() > kPlanNameWidth)
                return bad(QStringLiteral("a name longer than %1 characters").arg(kPlanNameWidth));
            t.name = toCp1252(n.toString());
        }
        if (o.contains(kShape)) {
            // A shape that is not text gives an empty string here and is refused with the unknown
            // ones. Without the member the table stays round, and without seats below it keeps the
            // default of 10.
            const QString shape = o.value(kShape).toString();
            if (shape == kRound)
                t.shape = TableShape::Round;
            else if (shape == kRectangle)
                t.shape = TableShape::Rectangle;
            else
                return bad(QStringLiteral("a shape other than round or rectangle"));
        }
        if (o.contains(kSeats)) {
            const auto seats = wholeNumber(o.value(kSeats), 1, kMaxSeats);
            if (!seats)
                return bad(QStringLiteral("seats that are not a number from 1 to %1").arg(kMaxSeats));
            t.seats = *seats;
        }
        const bool hasX = o.contains(kX), hasY = o.contains(kY);
        // One coordinate alone is refused rather than paired with a 0 nobody chose.
        if (hasX != hasY)
            return bad(QStringLiteral("half a place"));
        if (hasX) {
            const auto x = wholeNumber(o.value(kX), -kMaxPlanCoordinate, kMaxPlanCoordinate);
            const auto y = wholeNumber(o.value(kY), -kMaxPlanCoordinate, kMaxPlanCoordinate);
            if (!x || !y)
                return bad(QStringLiteral("a place that is not in whole centimetres within a kilometre"));
            t.x = *x;
            t.y = *y;
        } else {
            // The table keeps 0, 0 for now; its number is noted so that it can be told from one
            // truly placed at the corner.
            c.withoutPlace.push_back(t.number);
        }
        if (o.contains(kKeep)) {
            if (!o.value(kKeep).isBool())
                return bad(QStringLiteral("a keep mark that is not true or false"));
            t.keep = o.value(kKeep).toBool();
        }
        // The list has to name each member read above: one left out would be kept in `extra` as
        // well.
        t.extra = extraOf(o, {kTable, kName, kShape, kSeats, kX, kY, kKeep});
        c.tables.push_back(std::move(t));
    }
    // The file may list tables in any order. Numbers are unique by now, so the result does not
    // depend on it.
    std::sort(c.tables.begin(), c.tables.end(), [](const auto &a, const auto &b) { return a.number < b.number; });

    // Appends the trimmed names of one wish to `out`, or sets the reason and returns false, which
    // the callers pass on.
    auto names = [&](const QJsonValue &value, const QString &what, int i, std::vector<std::string> &out) {
        if (!value.isArray())
            return fail(QStringLiteral("%1 %2 is not a list of names.").arg(what).arg(i));
        for (const QJsonValue &n : value.toArray()) {
            if (!n.isString())
                return fail(QStringLiteral("%1 %2 holds something that is not a name.").arg(what).arg(i));
            out.push_back(toCp1252(n.toString().trimmed()));
        }
        return true;
    };
    const QJsonValue parties = top.value(kParties);
    if (!parties.isUndefined() && !parties.isArray())
        return fail(QStringLiteral("Its parties are not a list."));
    index = 0;
    for (const QJsonValue &value : parties.toArray()) {
        std::vector<std::string> party;
        if (!names(value, QStringLiteral("Party"), ++index, party))
            return false;
        // A party of one name or none gets through here; PlanWishes::keepOnly holds the rule of
        // two or more.
        c.wishes.parties.push_back(std::move(party));
    }
    const QJsonValue apart = top.value(kApart);
    if (!apart.isUndefined() && !apart.isArray())
        return fail(QStringLiteral("Its apart pairs are not a list."));
    index = 0;
    for (const QJsonValue &value : apart.toArray()) {
        std::vector<std::string> pair;
        if (!names(value, QStringLiteral("Apart pair"), ++index, pair))
            return false;
        // Only the count is checked: a pair naming the same guest twice passes, and it is again
        // keepOnly that removes it.
        if (pair.size() != 2)
            return fail(QStringLiteral("Apart pair %1 does not name two guests.").arg(index));
        c.wishes.apart.push_back({std::move(pair[0]), std::move(pair[1])});
    }
    c.extra = extraOf(top, {kVersion, kTables, kParties, kApart});
    // The one place where the caller's content changes, after everything has passed.
    content = std::move(c);
    return true;
}

QByteArray PlanFile::write(const PlanContent &content)
{
    // The kept members go in first, so that a known member inserted later replaces one of the same
    // name. QJsonObject sorts its keys, so kept members return with their values but not always in
    // their old position.
    QJsonObject top = objectOf(content.extra);
    top.insert(kVersion, kPlanFormVersion);
    QJsonArray tables;
    for (const PlanTable &t : content.tables) {
        QJsonObject o = objectOf(t.extra);
        o.insert(kTable, t.number);
        // An empty name is left out, which read takes as no name.
        if (!t.name.empty())
            o.insert(kName, text(t.name));
        o.insert(kShape, t.shape == TableShape::Round ? kRound : kRectangle);
        o.insert(kSeats, t.seats);
        // The place is written for each table, so a table noted as without one on reading has one
        // in the file once it is saved.
        o.insert(kX, t.x);
        o.insert(kY, t.y);
        o.insert(kKeep, t.keep);
        tables.append(o);
    }
    top.insert(kTables, tables);
    QJsonArray parties;
    for (const auto &party : content.wishes.parties) {
        QJsonArray names;
        for (const auto &name : party)
            names.append(text(name));
        parties.append(names);
    }
    top.insert(kParties, parties);
    QJsonArray apart;
    for (const auto &pair : content.wishes.apart)
        apart.append(QJsonArray{text(pair[0]), text(pair[1])});
    top.insert(kApart, apart);
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

} // namespace corv
