// The request a second start sends to the running copy: open this file. A fixed
// tag with a version, a length, then the absolute path in the file system's bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace corv::openrequest {

inline constexpr std::string_view kTag = "CORVELANTINE-OPEN/1\n";
inline constexpr size_t kLengthDigits = 5; // decimal, zero-padded
inline constexpr size_t kMaxPath = 4096;   // PATH_MAX on Linux
inline constexpr size_t kMaxRequest = kTag.size() + kLengthDigits + 1 + kMaxPath;

// Empty when the path cannot be sent (relative, too long, holds a NUL byte).
std::string encode(std::string_view absolutePath);

enum class Status { Incomplete, Complete, Invalid };
struct Decoded {
    Status status = Status::Incomplete;
    std::string path;
};
// Reads what has arrived so far. Complete only for exactly one well-formed request;
// anything else that can no longer become one is Invalid.
Decoded decode(std::string_view received);

} // namespace corv::openrequest
