#include "ui/main/WildcardMatch.h"

#include <utility>

namespace corv {

namespace {

unsigned char byteOf(char c)
{
    return static_cast<unsigned char>(c);
}

// Adds the other case of every ASCII letter already in the set.
void foldCase(std::bitset<256> &set)
{
    for (int c = 'a'; c <= 'z'; ++c) {
        if (set[size_t(c)] || set[size_t(c - 'a' + 'A')]) {
            set.set(size_t(c));
            set.set(size_t(c - 'a' + 'A'));
        }
    }
}

} // namespace

WildcardMatch::WildcardMatch(std::string_view pattern)
{
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        Token token;
        if (c == '*') {
            ++i;
            // A run of stars means the same as one.
            if (!tokens_.empty() && tokens_.back().star)
                continue;
            token.star = true;
            tokens_.push_back(token);
            continue;
        }
        if (c == '?') {
            token.accepts.set();
            ++i;
        } else if (c == '#') {
            for (int d = '0'; d <= '9'; ++d)
                token.accepts.set(size_t(d));
            ++i;
        } else if (c == '[' && pattern.find(']', i + 1) != std::string_view::npos) {
            size_t j = i + 1;
            const bool negate = pattern[j] == '!';
            if (negate)
                ++j;
            // The list ends at the first "]" after the "[" or "[!", so "[]" matches
            // nothing and "[!]" any one character.
            const size_t close = pattern.find(']', j);
            for (size_t k = j; k < close; ++k) {
                // A "-" between two characters is a range; at either end it is itself.
                if (k + 2 < close && pattern[k + 1] == '-') {
                    unsigned char from = byteOf(pattern[k]);
                    unsigned char to = byteOf(pattern[k + 2]);
                    if (from > to)
                        std::swap(from, to);
                    for (unsigned b = from; b <= to; ++b)
                        token.accepts.set(b);
                    k += 2;
                } else {
                    token.accepts.set(byteOf(pattern[k]));
                }
            }
            foldCase(token.accepts);
            if (negate)
                token.accepts.flip();
            i = close + 1;
        } else {
            token.accepts.set(byteOf(c));
            foldCase(token.accepts);
            ++i;
        }
        tokens_.push_back(token);
    }
}

bool WildcardMatch::matches(std::string_view text) const
{
    // Every token but a star takes exactly one character, so on a mismatch it is
    // enough to let the most recent star take one more character and go on.
    const size_t n = tokens_.size();
    size_t p = 0;
    size_t t = 0;
    size_t starToken = n; // none yet
    size_t starText = 0;
    while (t < text.size()) {
        if (p < n && tokens_[p].star) {
            starToken = p++;
            starText = t;
        } else if (p < n && tokens_[p].accepts[byteOf(text[t])]) {
            ++p;
            ++t;
        } else if (starToken < n) {
            p = starToken + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < n && tokens_[p].star)
        ++p;
    return p == n;
}

} // namespace corv
