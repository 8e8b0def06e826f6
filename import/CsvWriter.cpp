/*
 * Appends rows to one growing byte string, measuring each field before writing it in place.
 */
#include "import/CsvWriter.h"

#include <csv.h>

namespace corv {

void CsvWriter::addRow(const std::vector<std::string> &fields)
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i)
            bytes_.push_back(separator_);
        const std::string &f = fields[i];
        const size_t at = bytes_.size();
        // Without a destination csv_write only counts: a"b takes 6 bytes.
        const size_t need = csv_write(nullptr, 0, f.data(), f.size());
        bytes_.resize(at + need);
        csv_write(bytes_.data() + at, need, f.data(), f.size());
    }
    bytes_ += "\r\n";
}

} // namespace corv
