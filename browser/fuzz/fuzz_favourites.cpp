// libFuzzer target for the favourites file reader: the bytes of a file go to
// the parser exactly as the browser passes them when it loads its list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "browser/FavouritesFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> favourites;
    ParseFavourites(data, size, favourites);
    return 0;
}
