/*
 * Builds and reads the request that names one file to open. encode and decode share
 * acceptablePath, so a path that one side refuses to send the other refuses to accept. decode
 * keeps no state: the caller passes everything received so far on each call.
 */
#include "app/OpenRequest.h"

#include <algorithm>

namespace corv::openrequest {

namespace {

bool acceptablePath(std::string_view path)
{
    return !path.empty() && path.size() <= kMaxPath && path.front() == '/' && path.find('\0') == std::string_view::npos;
}

} // namespace

std::string encode(std::string_view absolutePath)
{
    if (!acceptablePath(absolutePath))
        return {};
    std::string length = std::to_string(absolutePath.size());
    // "/a/b.LST" has 8 bytes and gives "00008"; kMaxPath has four digits, so at least one zero is
    // put in front.
    length.insert(0, kLengthDigits - length.size(), '0');
    std::string request(kTag);
    request += length;
    request += '\n';
    request += absolutePath;
    return request;
}

Decoded decode(std::string_view received)
{
    Decoded d;
    // Compares just the part of the tag that has arrived; with nothing received this passes and
    // the result is Incomplete.
    const size_t tagSeen = std::min(received.size(), kTag.size());
    if (received.substr(0, tagSeen) != kTag.substr(0, tagSeen))
        return {Status::Invalid, {}};
    if (received.size() < kTag.size() + kLengthDigits + 1) {
        for (size_t i = kTag.size(); i < received.size(); ++i)
            if (i < kTag.size() + kLengthDigits ? (received[i] < '0' || received[i] > '9') : received[i] != '\n')
                return {Status::Invalid, {}};
        return d;
    }
    size_t length = 0;
    for (size_t i = 0; i < kLengthDigits; ++i) {
        const char c = received[kTag.size() + i];
        if (c < '0' || c > '9')
            return {Status::Invalid, {}};
        length = length * 10 + size_t(c - '0');
    }
    if (received[kTag.size() + kLengthDigits] != '\n' || length == 0 || length > kMaxPath)
        return {Status::Invalid, {}};
    const std::string_view body = received.substr(kTag.size() + kLengthDigits + 1);
    // A short body is judged by what is there: a wrong first byte or a NUL ends the wait at once.
    if (body.size() < length)
        return body.find('\0') == std::string_view::npos && (body.empty() || body.front() == '/')
                   ? d
                   : Decoded{Status::Invalid, {}};
    if (body.size() > length || !acceptablePath(body))
        return {Status::Invalid, {}};
    d.status = Status::Complete;
    d.path = std::string(body);
    return d;
}

} // namespace corv::openrequest
