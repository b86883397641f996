// The bytes of the favourites file, read without the window framework so the
// reader can be fuzzed natively. The file is the framework archive's form of
// a string list: a signed 32-bit little-endian count, then the strings, each
// a length prefix and its characters. Lengths below 255 take one byte; up to
// 65533 the byte 0xFF and a 16-bit length; longer ones 0xFF, 0xFFFF and a
// 32-bit length. The wide form (0xFF, 0xFFFE, then a length prefix in UTF-16
// units and the little-endian units) is read as well and turned into UTF-8.
// The program writes the file through the framework's archive, which never
// writes the wide form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads the list from the file's bytes. A negative count is an empty list.
// A damaged file (a count or a length the bytes cannot hold) gives an empty
// list and false; nothing is ever allocated beyond the size of the input.
bool ParseFavourites(const std::uint8_t* data, std::size_t size, std::vector<std::string>& favourites);
