#include "nef_fixture.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace vt_test {

namespace {

// Big-endian bytes, as Nikon writes them.
class Bytes {
public:
    void Short(std::uint32_t v)
    {
        data.push_back(std::uint8_t(v >> 8));
        data.push_back(std::uint8_t(v));
    }
    void Long(std::uint32_t v)
    {
        Short(v >> 16);
        Short(v & 0xFFFF);
    }
    void Raw(const std::string& s) { data.insert(data.end(), s.begin(), s.end()); }
    void Raw(const std::vector<std::uint8_t>& s) { data.insert(data.end(), s.begin(), s.end()); }
    // A directory entry whose value (at most 4 bytes) is in value, left-aligned.
    void Entry(std::uint32_t tag, std::uint32_t type, std::uint32_t count, std::uint32_t value, bool isShort = false)
    {
        Short(tag);
        Short(type);
        Long(count);
        if (isShort) {
            Short(value);
            Short(0);
        } else {
            Long(value);
        }
    }
    std::uint32_t Size() const { return std::uint32_t(data.size()); }

    std::vector<std::uint8_t> data;
};

const std::uint32_t kShort = 3, kLong = 4, kAscii = 2, kUndefined = 7;

}  // namespace

bool WriteNikonCurveNef(const std::string& unixPath, int curveSize)
{
    const std::string make("NIKON CORPORATION\0", 18), model("NIKON D200\0", 11);
    const std::uint32_t width = 64, height = 48, stripBytes = 100;   // not a size of the packed layouts

    // The maker note: "Nikon", its version, then a TIFF file of its own
    // whose one entry (0x96) is the curve: version bytes, four predictors,
    // the number of points and the points.
    Bytes curve;
    curve.Raw(std::string("\x44\x20", 2));
    for (int i = 0; i < 4; ++i)
        curve.Short(0);
    curve.Short(std::uint32_t(curveSize));
    for (int i = 0; i < curveSize; ++i)
        curve.Short(std::uint32_t(i * 16));
    Bytes note;
    note.Raw(std::string("Nikon\0\x02\x10\0\0", 10));
    note.Raw(std::string("MM\0\x2a", 4));
    note.Long(8);
    note.Short(1);
    note.Entry(0x96, kUndefined, curve.Size(), 8 + 2 + 12 + 4);   // offsets from the note's TIFF header
    note.Long(0);
    note.Raw(curve.data);

    // The file: header, IFD0, the EXIF directory, the strings, the note and
    // the strip.
    const std::uint32_t ifd0 = 8, ifd0Entries = 11;
    const std::uint32_t exif = ifd0 + 2 + 12 * ifd0Entries + 4;
    const std::uint32_t makeAt = exif + 2 + 12 + 4;
    const std::uint32_t modelAt = makeAt + std::uint32_t(make.size());
    const std::uint32_t noteAt = modelAt + std::uint32_t(model.size()) + 1;
    const std::uint32_t stripAt = noteAt + note.Size() + (note.Size() & 1);

    Bytes file;
    file.Raw(std::string("MM\0\x2a", 4));
    file.Long(ifd0);
    file.Short(ifd0Entries);
    file.Entry(0x100, kLong, 1, width);
    file.Entry(0x101, kLong, 1, height);
    file.Entry(0x102, kShort, 1, 12, true);
    file.Entry(0x103, kShort, 1, 34713, true);   // Nikon's compression
    file.Entry(0x106, kShort, 1, 32803, true);   // colour filter array
    file.Entry(0x10F, kAscii, std::uint32_t(make.size()), makeAt);
    file.Entry(0x110, kAscii, std::uint32_t(model.size()), modelAt);
    file.Entry(0x111, kLong, 1, stripAt);
    file.Entry(0x115, kShort, 1, 1, true);
    file.Entry(0x117, kLong, 1, stripBytes);
    file.Entry(0x8769, kLong, 1, exif);
    file.Long(0);
    file.Short(1);
    file.Entry(0x927C, kUndefined, note.Size(), noteAt);
    file.Long(0);
    file.Raw(make);
    file.Raw(model);
    file.data.push_back(0);
    file.Raw(note.data);
    if (note.Size() & 1)
        file.data.push_back(0);
    file.data.resize(file.data.size() + stripBytes, 0);

    std::ofstream out(unixPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data.data()), std::streamsize(file.data.size()));
    return bool(out.flush());
}

}  // namespace vt_test
