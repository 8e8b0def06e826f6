// Keeps a text box free of control characters: what a paste brings is filtered
// as typed keys are, so a tab or a line end never reaches a report line.
#pragma once

#include <QValidator>

namespace corv {

class PrintableValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Removes every control character; the rest is acceptable as it is.
    State validate(QString &input, int &pos) const override;
};

} // namespace corv
