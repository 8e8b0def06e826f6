/*
 * Keeps all results in one string of equal cells, so a row is found by multiplication and painting
 * converts nothing. Both setLines and clear work inside a model reset, which makes attached views
 * drop their old indexes.
 */
#include "ui/main/FindResults.h"

#include "model/Lines.h"
#include "platform/Cp1252.h"

#include <array>

namespace corv {

namespace {
// Each byte's character, from the program's one conversion, looked up once.
const std::array<char16_t, 256> &cp1252Table()
{
    // Built on first use. The at(0) relies on fromCp1252 giving a character for every byte, 0
    // included.
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            t[size_t(b)] = fromCp1252(std::string_view(&c, 1)).at(0).unicode();
        }
        return t;
    }();
    return table;
}
} // namespace

void FindResults::setLines(const std::vector<std::string_view> &lines)
{
    beginResetModel();
    const auto &table = cp1252Table();
    rows_ = int(lines.size());
    names_.resize(qsizetype(lines.size()) * kNameWidth);
    QChar *out = names_.data();
    for (std::string_view line : lines) {
        // "Ann" becomes 3 letters and 27 spaces. The unsigned cast keeps bytes from 0x80 up from
        // becoming negative indexes where char is signed.
        for (size_t i = 0; i < size_t(kNameWidth); ++i)
            *out++ = QChar(i < line.size() ? table[static_cast<unsigned char>(line[i])] : u' ');
    }
    endResetModel();
}

void FindResults::clear()
{
    beginResetModel();
    names_.clear();
    rows_ = 0;
    endResetModel();
}

int FindResults::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : rows_;
}

QVariant FindResults::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_)
        return {};
    // Row 2 is characters 60 to 89.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return names_.mid(qsizetype(index.row()) * kNameWidth, kNameWidth);
    return {};
}

Qt::ItemFlags FindResults::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace corv
