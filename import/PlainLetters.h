// Writes letters as their plain ASCII forms ("Zoë" becomes "Zoe") with ICU's
// Latin-ASCII transliterator, so that an imported name keeps every letter the
// list can hold. Characters without a plain form stay as they are.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace corv {

class PlainLetters {
public:
    PlainLetters();
    ~PlainLetters();
    PlainLetters(const PlainLetters &) = delete;
    PlainLetters &operator=(const PlainLetters &) = delete;

    // UTF-8 in, UTF-8 out; ASCII text comes back unchanged at no cost.
    std::string plain(std::string_view utf8) const;

private:
    struct Transliterator;
    mutable std::unique_ptr<Transliterator> latinAscii_;
};

} // namespace corv
