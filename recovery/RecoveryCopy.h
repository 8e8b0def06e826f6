// The form of a recovery copy: one file holding everything a Save would write for
// a list with unsaved changes (the list file's bytes and, when it has one, the
// plan file's bytes), the path of the list it belongs to and the time of its
// last change. A copy that is cut short, damaged or from a newer version of the
// program is told apart from a good one before anything is taken from it.
//
//   "CORVELANTINE-RECOVERY/" version "\n"    the version in decimal; this is 1
//   int64  last change, milliseconds since 1970-01-01 UTC
//   int64  the list file's modification time in nanoseconds as it was when the
//          list was last opened or saved (0: unknown or untitled)
//   uint32 length, then the list's path in the file system's bytes (0: untitled)
//   uint32 length, then the list file's bytes
//   uint8  1 when a plan follows, else 0
//   uint32 length, then the plan file's bytes
//   uint32 CRC-32 (the zlib one) of every byte before it
//
// Numbers are little-endian. Nothing follows the checksum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corv::recovery {

inline constexpr std::string_view kMagic = "CORVELANTINE-RECOVERY/";
inline constexpr int kVersion = 1;
inline constexpr size_t kMaxPath = 4096;
inline constexpr size_t kMaxPlan = size_t(64) << 20;

struct RecoveryCopy {
    std::string listPath; // empty: an untitled list
    int64_t changedAtMs = 0;
    int64_t baseModifiedNs = 0;
    std::string listBytes;
    std::optional<std::string> planBytes;
};

// The largest copy a reader looks at: longer files are refused unread.
size_t maxCopySize();

// The copy's bytes, its list bytes written after the header without a second copy
// of them made on the caller's side.
std::string encode(const RecoveryCopy &copy);

enum class ReadStatus {
    Ok,
    NotACopy, // no recovery copy's opening line
    Newer,    // a version this program does not know
    Cut,      // ends before its lengths say
    Damaged   // a length out of range, a wrong checksum, bytes after the end
};

struct ReadResult {
    ReadStatus status = ReadStatus::NotACopy;
    RecoveryCopy copy; // filled only when Ok
};

ReadResult decode(std::string_view bytes);

uint32_t crc32(std::string_view bytes, uint32_t crc = 0);

} // namespace corv::recovery
