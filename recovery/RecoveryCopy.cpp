/*
 * Writes a recovery copy as one byte string and reads it back with a verdict. encode() appends the
 * fields in a fixed order and closes with a checksum over all of them. decode() settles the
 * opening line by hand, then lets Reader take the fields in the same order, and judges them only
 * after the last one. A change to the layout must therefore be made in encode(), decode() and
 * maxCopySize() together.
 */
#include "recovery/RecoveryCopy.h"

#include "listfile/ListFileFormat.h"

#include <array>

namespace corv::recovery {

namespace {

// Each entry is the CRC of one byte value after eight shifts, lowest bit first. For n = 128, seven
// shifts bring c to 1 and the eighth gives 0xedb88320.
constexpr std::array<uint32_t, 256> makeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = makeCrcTable();

// Lowest byte first, whatever the machine's own order: 258 in four bytes becomes 02 01 00 00.
void putInt(std::string &out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xff));
}

void putBytes(std::string &out, std::string_view bytes)
{
    putInt(out, bytes.size(), 4);
    out.append(bytes);
}

std::string versionLine()
{
    return std::string(kMagic) + std::to_string(kVersion) + '\n';
}

// Reads the fields in order; any read past the end marks the copy cut.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool cut() const { return cut_; }
    size_t at() const { return at_; }
    uint64_t number(int size)
    {
        // at_ never passes the end, so the subtraction cannot wrap. Moving at_ to the end makes
        // later reads fail too, which lets decode() read on and ask cut() once.
        if (bytes_.size() - at_ < size_t(size)) {
            cut_ = true;
            at_ = bytes_.size();
            return 0;
        }
        uint64_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= uint64_t(uint8_t(bytes_[at_ + size_t(i)])) << (8 * i);
        at_ += size_t(size);
        return value;
    }
    // False for a length past `limit` (damaged); a length past the end is cut.
    bool text(size_t limit, std::string &out)
    {
        const uint64_t length = number(4);
        if (cut_)
            return true;
        // Tested before the remaining size, so an absurd length counts as damage rather than as a
        // short file, and nothing is allocated for it.
        if (length > limit)
            return false;
        if (bytes_.size() - at_ < length) {
            cut_ = true;
            at_ = bytes_.size();
            return true;
        }
        out.assign(bytes_.substr(at_, size_t(length)));
        at_ += size_t(length);
        return true;
    }

private:
    std::string_view bytes_;
    size_t at_ = 0;
    bool cut_ = false;
};

} // namespace

uint32_t crc32(std::string_view bytes, uint32_t crc)
{
    // The inversions here and at the return cancel between calls, so passing an earlier result as
    // crc continues it: crc32(b, crc32(a)) equals the checksum of a followed by b.
    crc = ~crc;
    for (const char c : bytes)
        crc = kCrcTable[(crc ^ uint8_t(c)) & 0xff] ^ (crc >> 8);
    return ~crc;
}

size_t maxCopySize()
{
    return versionLine().size() + 8 + 8 + 4 + kMaxPath + 4 + listfile::kMaxFileSize + 1 + 4 + kMaxPlan + 4;
}

std::string encode(const RecoveryCopy &copy)
{
    std::string out;
    const size_t plan = copy.planBytes ? copy.planBytes->size() : 0;
    out.reserve(versionLine().size() + 33 + copy.listPath.size() + copy.listBytes.size() + plan + 4);
    out += versionLine();
    putInt(out, uint64_t(copy.changedAtMs), 8);
    putInt(out, uint64_t(copy.baseModifiedNs), 8);
    putBytes(out, copy.listPath);
    putBytes(out, copy.listBytes);
    // The flag tells a list without a plan from one whose plan is empty; both store a length of 0.
    out.push_back(copy.planBytes ? '\1' : '\0');
    putBytes(out, copy.planBytes ? std::string_view(*copy.planBytes) : std::string_view());
    // The checksum is worked out before its own four bytes are appended, so it covers exactly what
    // precedes it.
    putInt(out, crc32(out), 4);
    return out;
}

ReadResult decode(std::string_view bytes)
{
    ReadResult result;
    // The opening line: the tag, a version of at most nine digits, a line feed.
    const size_t tagSeen = std::min(bytes.size(), kMagic.size());
    // Only the bytes present are compared, so a file that ends inside the tag, even an empty one,
    // counts as cut and not as something foreign.
    if (bytes.substr(0, tagSeen) != kMagic.substr(0, tagSeen))
        return result;
    if (bytes.size() <= kMagic.size()) {
        result.status = ReadStatus::Cut;
        return result;
    }
    size_t at = kMagic.size();
    long version = 0;
    // Nine digits fit a 32-bit long. A tenth digit stays unread, fails the line feed test below
    // and makes the file no copy at all.
    while (at < bytes.size() && at - kMagic.size() < 9 && bytes[at] >= '0' && bytes[at] <= '9')
        version = version * 10 + (bytes[at++] - '0');
    if (at == kMagic.size())
        return result;
    if (at == bytes.size()) {
        result.status = ReadStatus::Cut;
        return result;
    }
    if (bytes[at] != '\n')
        return result;
    // Decided before any field is read, since a newer version may lay them out differently.
    if (version > kVersion) {
        result.status = ReadStatus::Newer;
        return result;
    }
    if (version != kVersion)
        return result;

    Reader in(bytes.substr(at + 1));
    RecoveryCopy copy;
    copy.changedAtMs = int64_t(in.number(8));
    copy.baseModifiedNs = int64_t(in.number(8));
    const bool pathFits = in.text(kMaxPath, copy.listPath);
    // After a length out of range the position means nothing, so the remaining fields are skipped.
    const bool listFits = pathFits && in.text(listfile::kMaxFileSize, copy.listBytes);
    const uint64_t hasPlan = listFits ? in.number(1) : 0;
    std::string plan;
    const bool planFits = listFits && in.text(kMaxPlan, plan);
    // Taken before the checksum is read: this is the number of bytes it covers.
    const size_t checked = at + 1 + in.at();
    const uint32_t stored = uint32_t(in.number(4));
    // Comes before the damage test, because a missing field reads as 0 and would otherwise look
    // like a wrong checksum.
    if (in.cut()) {
        result.status = ReadStatus::Cut;
        return result;
    }
    if (!planFits || hasPlan > 1 || (hasPlan == 0 && !plan.empty()) || at + 1 + in.at() != bytes.size() ||
        crc32(bytes.substr(0, checked)) != stored) {
        result.status = ReadStatus::Damaged;
        return result;
    }
    if (hasPlan)
        copy.planBytes = std::move(plan);
    result.status = ReadStatus::Ok;
    result.copy = std::move(copy);
    return result;
}

} // namespace corv::recovery
