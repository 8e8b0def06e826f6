// Feeds arbitrary bytes to the recovery copy's reader. Whatever it accepts must
// write back to the same bytes; whatever it refuses leaves nothing behind.
#include "recovery/RecoveryCopy.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace corv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const recovery::ReadResult r = recovery::decode(bytes);
    if (r.status != recovery::ReadStatus::Ok) {
        if (!r.copy.listBytes.empty() || !r.copy.listPath.empty() || r.copy.planBytes) {
            std::fputs("fuzz_recoverycopy: a refused copy left fields filled\n", stderr);
            std::abort();
        }
        return 0;
    }
    if (recovery::encode(r.copy) != bytes) {
        std::fputs("fuzz_recoverycopy: an accepted copy does not write back the same\n", stderr);
        std::abort();
    }
    return 0;
}
