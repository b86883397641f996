#include "RawInputCheck.h"

namespace rawcore {

namespace {

// An entry's tag, type and count; LibRaw reads those even when the file ends
// before the entry's value.
const std::size_t kEntryHead = 8;

bool IsPatternTag(const unsigned char* entry, bool little)
{
    const unsigned tag = little ? entry[0] | entry[1] << 8 : entry[0] << 8 | entry[1];
    return tag == 33422 || tag == 64777;
}

}  // namespace

bool LibRawCanRead(const unsigned char* data, std::size_t size)
{
    if (!data)
        return true;
    for (std::size_t at = 0; at + kEntryHead <= size; ++at) {
        // The count's bytes rule out almost every offset at once.
        const unsigned char* count = data + at + 4;
        if (count[0] == 36 && !count[1] && !count[2] && !count[3] && IsPatternTag(data + at, true))
            return false;
        if (!count[0] && !count[1] && !count[2] && count[3] == 36 && IsPatternTag(data + at, false))
            return false;
    }
    return true;
}

}  // namespace rawcore
