// The bytes of the favourites file, read without the window framework so the
// reader can be fuzzed natively. The file is the framework archive's form of
// a string list: a signed 32-bit little-endian count, then the strings, each
// a length prefix and its characters. Lengths below 255 take one byte; up to
// 65533 the byte 0xFF and a 16-bit length; longer ones 0xFF, 0xFFFF and a
// 32-bit length. The wide form (0xFF, 0xFFFE, then a length prefix in UTF-16
// units and the little-endian units) is read as well and turned into UTF-8.
// The program writes the narrow form only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The most favourites a list holds and a file gives: only the first
// kMaxFavourites entries of a file are read, the rest is never looked at.
constexpr std::size_t kMaxFavourites = 256;
// The longest favourite, in characters (MAX_PATH).
constexpr std::size_t kMaxFavouriteLength = 260;
// The most bytes of a file that the first kMaxFavourites entries can take
// when each is a favourite the list keeps: a reader needs no more.
constexpr std::size_t kFavouritesReadLimit = 4 + kMaxFavourites * (10 + 4 * kMaxFavouriteLength);

// A path the list keeps: non-empty, at most kMaxFavouriteLength characters
// (UTF-8 text).
bool IsKeptFavourite(const std::string& path);

// Reads the list from the file's bytes (the whole file, or its first
// kFavouritesReadLimit bytes). A negative count is an empty list. Of the
// first kMaxFavourites entries, those that are not kept paths are dropped.
// A damaged file (a count or a length the bytes cannot hold) gives an empty
// list and false; nothing is ever allocated beyond the size of the input.
bool ParseFavourites(const std::uint8_t* data, std::size_t size, std::vector<std::string>& favourites);

// The file's bytes for a list, in the narrow form the framework's archive
// writes.
std::vector<std::uint8_t> EncodeFavourites(const std::vector<std::string>& favourites);
