// A raw decode timed in a process forked for it, as the raw helper forks a
// worker for each decode (a process decodes once, RawDecoderCore.h), from
// the benchmarks, which are Winelib programs: compiled without the Windows
// macros.
#pragma once

#include <cstddef>

#include "RawDecoderCore.h"

// The milliseconds decoder's Decode of data takes in a process forked from
// this one, which has made no decode, timed in that process from the call
// to its return: the decoder's own time, without a helper's requests and
// answers. Negative when the process gives no time.
double ForkedDecodeMilliseconds(rawcore::Decoder& decoder, const unsigned char* data, std::size_t size);
