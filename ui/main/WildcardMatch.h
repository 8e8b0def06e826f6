// The Find dialog's wildcard pattern, matched against a whole line: * any run
// (also none), ? any one character, # any one digit, [abc] [a-f] one of a list,
// [!x] one not in it; everything else matches itself. ASCII letters match either
// case. A "[" without a closing "]" stands for itself.
#pragma once

#include <bitset>
#include <string_view>
#include <vector>

namespace corv {

class WildcardMatch {
public:
    explicit WildcardMatch(std::string_view pattern);

    // Linear in the text for each star of the pattern: no backtracking blow-up.
    bool matches(std::string_view text) const;

private:
    // A star, or the set of bytes one character of the text may be.
    struct Token {
        bool star = false;
        std::bitset<256> accepts;
    };

    std::vector<Token> tokens_;
};

} // namespace corv
