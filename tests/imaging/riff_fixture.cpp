#include "riff_fixture.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace vt_test {

namespace {

void PutLong(std::vector<char>& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(char((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool WriteLoopingRiff(const std::string& unixPath)
{
    const std::uint32_t kFileBytes = 70;
    std::vector<char> bytes = {'R', 'I', 'F', 'F'};
    PutLong(bytes, kFileBytes - 8);   // the container: the rest of the file
    bytes.insert(bytes.end(), {'A', 'V', 'I', ' ', 'n', 'c', 't', 'g'});
    PutLong(bytes, 0x7FFFFFFF);       // the chunk, reaching far past the end
    bytes.resize(kFileBytes, 0);      // entries of no length
    std::ofstream file(unixPath, std::ios::binary);
    return bool(file.write(bytes.data(), std::streamsize(bytes.size())));
}

}  // namespace vt_test
