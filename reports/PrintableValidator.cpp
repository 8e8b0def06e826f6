/*
 * Strips control characters from the text in place, moves the cursor back by the number removed
 * before it, and accepts whatever remains, even an empty text.
 */
#include "reports/PrintableValidator.h"

namespace corv {

QValidator::State PrintableValidator::validate(QString &input, int &pos) const
{
    QString kept;
    kept.reserve(input.size());
    int keptBeforeCursor = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (input[i].category() == QChar::Other_Control)
            continue;
        kept += input[i];
        if (i < pos)
            ++keptBeforeCursor;
    }
    input = kept;
    pos = keptBeforeCursor;
    return Acceptable;
}

} // namespace corv
