// The check of a raw file's bytes for layouts that the system's LibRaw
// (0.20) is known to mishandle badly enough to corrupt memory, made before
// LibRaw is given the file. Plain C++, no LibRaw header.
#pragma once

#include <cstddef>

namespace rawcore {

// False when the data holds, at any offset and in either byte order, what
// reads as a TIFF directory entry of a CFAPattern (33422) or of Kodak's
// colour-pattern tag (64777) with 36 values. Unless a 6 x 6 repeat was read
// just before, LibRaw reads such an entry into one row of its 6 x 6 X-Trans
// table in a loop that its build turned into one without end, overwriting
// the decoder and whatever follows it. Whether that repeat was read depends
// on how LibRaw came to the entry (the same bytes can begin another
// directory), so no layout of these entries is safe: files with a 6 x 6
// pattern stored this way, X-Trans DNG files among them, are refused too.
bool LibRawCanRead(const unsigned char* data, std::size_t size);

}  // namespace rawcore
