/*
 * Passes text with non-ASCII characters through an ICU transliterator, as UTF-16 and back, and
 * hands ASCII text back before ICU is touched. The transliterator is made once and kept for later
 * calls.
 */
#include "import/PlainLetters.h"

#include "import/TextEncoding.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace corv {

struct PlainLetters::Transliterator {
    std::unique_ptr<icu::Transliterator> icu;
};

PlainLetters::PlainLetters() = default;

// Defined here, where Transliterator is complete, because unique_ptr needs that to delete it.
PlainLetters::~PlainLetters() = default;

std::string PlainLetters::plain(std::string_view utf8) const
{
    if (isAscii(utf8))
        return std::string(utf8);
    // Made on first need: building the transliterator costs more than a long all-ASCII import.
    if (!latinAscii_) {
        latinAscii_ = std::make_unique<Transliterator>();
        UErrorCode status = U_ZERO_ERROR;
        latinAscii_->icu.reset(icu::Transliterator::createInstance("Latin-ASCII", UTRANS_FORWARD, status));
        // latinAscii_ stays set with a null icu, so later calls return their text unchanged
        // instead of trying the creation again.
        if (U_FAILURE(status))
            latinAscii_->icu.reset();
    }
    if (!latinAscii_->icu)
        return std::string(utf8);
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), int32_t(utf8.size())));
    latinAscii_->icu->transliterate(text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace corv
