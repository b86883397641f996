/*
 * Writes small DNG test files through libtiff, and afterwards rewrites single IFD0 entries of
 * them. WriteDng sets the DNG and colour tags on IFD0, then does one of two things. It can write
 * the colour filter array straight into IFD0. Or it reserves one sub-IFD, writes the preview into
 * IFD0, and the next directory written, the array, becomes that sub-IFD. The array's data comes
 * from CfaSample as strips or tiles of 16-bit samples, or is replaced by a synthetic JPEG stream
 * from JpegStream, and may be cut short. PatchIfd0Entry works on the finished bytes without
 * libtiff: it walks the little-endian IFD0 and overwrites a count or value in place.
 */
#include "dng_fixture.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include <tiffio.h>

#include "native_jpeg_probe.h"

namespace vt_test {

namespace {

// The preview is always 48 x 32 with three samples per pixel, so its 8-bit buffer holds 4608
// bytes.
const int kPreviewWidth = 48;
const int kPreviewHeight = 32;

// A warm diagonal gradient, so that previews and decodes are not uniform.
std::vector<std::uint8_t> PreviewPixels(int red)
{
    std::vector<std::uint8_t> rgb(kPreviewWidth * kPreviewHeight * 3);
    for (int y = 0; y < kPreviewHeight; ++y)
        for (int x = 0; x < kPreviewWidth; ++x) {
            // Pixels are interleaved row by row: pixel (x, y) starts at byte (y * 48 + x) * 3, so
            // pixel (2, 1) starts at byte 150.
            std::uint8_t* p = &rgb[(y * kPreviewWidth + x) * 3];
            // Red falls by one per column and wraps modulo 256 through the cast; with previewRed
            // 200, column 47 gets 153.
            p[0] = std::uint8_t(red - x);
            // Green and blue stay within a byte: at most 100 + 31 * 2 = 162 and 40 + 47 + 31 =
            // 118.
            p[1] = std::uint8_t(100 + y * 2);
            p[2] = std::uint8_t(40 + x + y);
        }
    return rgb;
}

// Fills the current directory with the preview's tags and its single strip; the caller writes the
// directory afterwards.
bool WritePreview(TIFF* tif, const DngSpec& spec)
{
    // Marks this directory as a reduced-resolution image, so readers take it as a preview rather
    // than the main image.
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kPreviewWidth);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kPreviewHeight);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, spec.preview == DngPreview::Uncompressed16 ? 16 : 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // All 32 rows go in strip 0, the only strip that any branch below writes.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, kPreviewHeight);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, spec.orientation);
    std::vector<std::uint8_t> rgb = PreviewPixels(spec.previewRed);
    if (spec.preview == DngPreview::Jpeg) {
        // The preview strip is one complete JPEG stream, as cameras store it.
        std::vector<std::uint8_t> jpeg = EncodeJpeg(rgb, kPreviewWidth, kPreviewHeight, 90);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
        // Written raw so that libtiff's own JPEG codec does not run over it; the encoded bytes
        // land in strip 0 unchanged, and a negative return means failure.
        return TIFFWriteRawStrip(tif, 0, jpeg.data(), tmsize_t(jpeg.size())) >= 0;
    }
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    if (spec.preview == DngPreview::Uncompressed16) {
        // Each 8-bit sample is widened and multiplied by 257, so 0 stays 0, 255 becomes 65535 and
        // 200 becomes 51400.
        std::vector<std::uint16_t> wide(rgb.begin(), rgb.end());
        for (std::uint16_t& sample : wide)
            sample = std::uint16_t(sample * 257);
        // The byte count is twice the sample count: 48 * 32 * 3 * 2 = 9216.
        return TIFFWriteEncodedStrip(tif, 0, wide.data(), tmsize_t(wide.size() * 2)) >= 0;
    }
    return TIFFWriteEncodedStrip(tif, 0, rgb.data(), tmsize_t(rgb.size())) >= 0;
}

// The sample of the scene at (x, y) of the array: brighter towards the
// right, with more red than blue.
std::uint16_t CfaSample(const DngSpec& spec, int x, int y)
{
    // Even row and even column give 0, mixed parity gives 1, and odd row and odd column give 2;
    // with xTrans set the same values are written and only the declared pattern changes.
    const int colour = (y & 1) + (x & 1);   // 0 red, 1 green, 2 blue
    // base rises linearly from 300 at column 0 towards 3300 at the right edge; with rawWidth 96,
    // column 48 gives 300 + 144000 / 96 = 1800.
    const int base = 300 + x * 3000 / spec.rawWidth;
    // Green takes three quarters of base and blue half, so column 48 has red 1800, green 1350 and
    // blue 900.
    return std::uint16_t(colour == 0 ? base : colour == 1 ? base * 3 / 4 : base / 2);
}

// Big-endian JPEG segments.
void Put16(std::vector<std::uint8_t>& out, unsigned value)
{
    // High byte first: 0xFFD8 gives FF then D8.
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
}

void PutSegment(std::vector<std::uint8_t>& out, unsigned marker, const std::vector<std::uint8_t>& body)
{
    Put16(out, marker);
    // The length field counts its own two bytes but not the marker, hence the body size plus 2.
    Put16(out, unsigned(body.size() + 2));
    out.insert(out.end(), body.begin(), body.end());
}

// A Huffman table of class tableClass with one code, of one bit, for the
// symbol 0: a difference of 0, or an end of block.
std::vector<std::uint8_t> OneBitTable(int tableClass)
{
    // Byte 0 packs the class in its high nibble and table id 0 in its low nibble; bytes 1 to 16
    // count the codes of each length 1 to 16; byte 17 is the one symbol, left 0.
    std::vector<std::uint8_t> table(18, 0);
    table[0] = std::uint8_t(tableClass << 4);
    // A single code of length 1 means the table's only code is the bit 0.
    table[1] = 1;
    return table;
}

// The JPEG stream of the array (DngData): 12-bit samples in one component,
// each sample, or each block of 64 and its end, coded as a 0 bit.
std::vector<std::uint8_t> JpegStream(const DngSpec& spec)
{
    const bool dct = spec.data == DngData::DctJpeg;
    std::vector<std::uint8_t> out;
    Put16(out, 0xFFD8);
    if (dct) {
        // A table of 16-bit quantisers, each 1.
        std::vector<std::uint8_t> quantisers(1, 0x10);
        for (int i = 0; i < 64; ++i)
            quantisers.insert(quantisers.end(), {0, 1});
        PutSegment(out, 0xFFDB, quantisers);
    }
    // The lossless stream needs only a DC-class table; the DCT stream adds an AC table, both with
    // id 0, in the same DHT segment.
    std::vector<std::uint8_t> tables = OneBitTable(0);
    if (dct) {
        const std::vector<std::uint8_t> ac = OneBitTable(1);
        tables.insert(tables.end(), ac.begin(), ac.end());
    }
    PutSegment(out, 0xFFC4, tables);
    // Frame header: 12-bit precision, height, width, then one component with id 1, sampling
    // factors 1 x 1 and quantiser table 0.
    std::vector<std::uint8_t> frame = {12};
    Put16(frame, unsigned(spec.rawHeight));
    Put16(frame, unsigned(spec.rawWidth));
    frame.insert(frame.end(), {1, 1, 0x11, 0});
    // SOF1 (extended DCT) for DctJpeg, SOF3 (lossless) otherwise.
    PutSegment(out, dct ? 0xFFC1 : 0xFFC3, frame);
    // One component of tables 0; the spectral range of a whole block, or
    // predictor 1 (the sample to the left).
    const std::vector<std::uint8_t> block = {1, 1, 0, 0, 63, 0}, leftPredicted = {1, 1, 0, 1, 0, 0};
    PutSegment(out, 0xFFDA, dct ? block : leftPredicted);
    const std::size_t units = std::size_t(spec.rawWidth) * spec.rawHeight / (dct ? 64 : 1);
    // Each DCT block costs two bits, a DC difference and an end of block. At 96 x 64 that is 6144
    // bits (768 bytes) for lossless, or 192 bits (24 bytes) for 96 blocks.
    const std::size_t bits = units * (dct ? 2 : 1);
    // All-zero bytes are exactly the zero codes, rounded up to whole bytes; with no 0xFF byte in
    // the data, no byte stuffing arises.
    out.resize(out.size() + (bits + 7) / 8, 0);
    Put16(out, 0xFFD9);
    return out;
}

// Fills the current directory with the array's tags and data. It returns false when libtiff fails,
// or when JPEG data is asked for in tiles or several strips, since the stream is only ever written
// as one strip.
bool WriteCfa(TIFF* tif, const DngSpec& spec)
{
    const bool jpeg = spec.data != DngData::Uncompressed;
    if (jpeg && (spec.tileSize > 0 || spec.rowsPerStrip > 0))
        return false;
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, spec.rawWidth);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, spec.rawHeight);
    // JPEG data declares 12 bits to match its frame header; uncompressed data is 16-bit.
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, jpeg ? 12 : 16);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, jpeg ? COMPRESSION_JPEG : COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_CFA);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    if (spec.tileSize > 0) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, spec.tileSize);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, spec.tileSize);
    } else {
        // With rowsPerStrip 0 the whole height is one strip.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, spec.rowsPerStrip > 0 ? spec.rowsPerStrip : spec.rawHeight);
    }
    const std::uint16_t dims[2] = {2, 2}, xTransDims[2] = {6, 6};
    const std::uint8_t pattern[4] = {0, 1, 1, 2};   // red, green / green, blue
    const std::uint8_t xTransPattern[36] = {1, 1, 0, 1, 1, 2, 1, 1, 2, 1, 1, 0, 2, 0, 1, 0, 2, 1,
                                            1, 1, 2, 1, 1, 0, 1, 1, 0, 1, 1, 2, 0, 2, 1, 2, 0, 1};
    // The repeat dimensions must agree with the count given for the pattern: 2 x 2 = 4 entries or
    // 6 x 6 = 36.
    TIFFSetField(tif, TIFFTAG_CFAREPEATPATTERNDIM, spec.xTrans ? xTransDims : dims);
    if (spec.xTrans)
        TIFFSetField(tif, TIFFTAG_CFAPATTERN, 36, xTransPattern);
    else
        TIFFSetField(tif, TIFFTAG_CFAPATTERN, 4, pattern);
    // The samples from CfaSample stay below 3300, under this white level.
    const std::uint32_t white = 4095;
    TIFFSetField(tif, TIFFTAG_WHITELEVEL, 1, &white);
    // A JPEG stream or a truncated uncompressed array goes in as one raw strip; only the full
    // uncompressed array goes through libtiff's encoder below.
    if (jpeg || spec.dataBytes) {
        // One strip of the stream, or of the first samples, as far as the
        // file holds it.
        std::vector<std::uint8_t> strip;
        if (jpeg) {
            strip = JpegStream(spec);
        } else {
            // Only the samples kept by the cut are made, in row order and low byte first; an odd
            // dataBytes such as 101 yields 50 samples, 100 bytes.
            for (std::size_t i = 0; i < spec.dataBytes / 2; ++i) {
                const std::uint16_t sample =
                    CfaSample(spec, int(i % std::size_t(spec.rawWidth)), int(i / std::size_t(spec.rawWidth)));
                strip.insert(strip.end(), {std::uint8_t(sample), std::uint8_t(sample >> 8)});
            }
        }
        // A JPEG stream is cut at dataBytes, which can drop its end marker; a dataBytes larger
        // than the stream keeps it whole.
        if (spec.dataBytes)
            strip.resize(std::min(strip.size(), spec.dataBytes));
        // The strip byte count records only the bytes written, while the width and height tags
        // still declare the full array.
        return TIFFWriteRawStrip(tif, 0, strip.data(), tmsize_t(strip.size())) >= 0;
    }
    // The whole array is built first, row-major, and then cut into tiles or strips.
    std::vector<std::uint16_t> cfa(std::size_t(spec.rawWidth) * spec.rawHeight);
    for (int y = 0; y < spec.rawHeight; ++y)
        for (int x = 0; x < spec.rawWidth; ++x)
            cfa[std::size_t(y) * spec.rawWidth + x] = CfaSample(spec, x, y);
    if (spec.tileSize > 0) {
        // Tiles past the right and bottom edges are padded with zeros.
        const int t = spec.tileSize;
        std::vector<std::uint16_t> tile(std::size_t(t) * t);
        // With 96 x 64 and tileSize 48, tiles start at x 0 and 48 and at y 0 and 48, four in all;
        // the lower two hold only 16 real rows.
        for (int ty = 0; ty < spec.rawHeight; ty += t)
            for (int tx = 0; tx < spec.rawWidth; tx += t) {
                // Cleared for every tile, so an edge tile carries no samples left from the
                // previous one.
                std::fill(tile.begin(), tile.end(), 0);
                for (int y = ty; y < ty + t && y < spec.rawHeight; ++y)
                    for (int x = tx; x < tx + t && x < spec.rawWidth; ++x)
                        tile[std::size_t(y - ty) * t + (x - tx)] = cfa[std::size_t(y) * spec.rawWidth + x];
                // Writes one whole tile, the one containing (tx, ty), for sample 0 at depth 0.
                if (TIFFWriteTile(tif, tile.data(), std::uint32_t(tx), std::uint32_t(ty), 0, 0) < 0)
                    return false;
            }
        return true;
    }
    const int rows = spec.rowsPerStrip > 0 ? spec.rowsPerStrip : spec.rawHeight;
    for (int y = 0, strip = 0; y < spec.rawHeight; y += rows, ++strip) {
        // The last strip may be shorter: 64 rows in strips of 20 give strips of 20, 20, 20 and 4
        // rows.
        const int count = std::min(rows, spec.rawHeight - y);
        if (TIFFWriteEncodedStrip(tif, strip, &cfa[std::size_t(y) * spec.rawWidth],
                                  tmsize_t(std::size_t(count) * spec.rawWidth * 2)) < 0)
            return false;
    }
    return true;
}

}  // namespace

// Creates the file and writes IFD0 with the shared tags, then one or two directories; returns
// false when the file cannot be opened or any write fails.
bool WriteDng(const std::string& unixPath, const DngSpec& spec)
{
    // Null handlers silence libtiff's messages, so failures show only through return values.
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    // TIFFClose runs on every return path.
    std::unique_ptr<TIFF, void (*)(TIFF*)> tif(TIFFOpen(unixPath.c_str(), "w"), TIFFClose);
    if (!tif)
        return false;
    TIFF* t = tif.get();
    const std::uint8_t version[4] = {1, 4, 0, 0};
    TIFFSetField(t, TIFFTAG_DNGVERSION, version);
    TIFFSetField(t, TIFFTAG_DNGBACKWARDVERSION, version);
    TIFFSetField(t, TIFFTAG_MAKE, "Veltrane");
    TIFFSetField(t, TIFFTAG_MODEL, "Fixture");
    TIFFSetField(t, TIFFTAG_UNIQUECAMERAMODEL, "Veltrane Fixture");
    // sRGB primaries (XYZ to camera) and a neutral white balance.
    const float matrix[9] = {3.2406f, -1.5372f, -0.4986f, -0.9689f, 1.8758f, 0.0415f, 0.0557f, -0.2040f, 1.0570f};
    TIFFSetField(t, TIFFTAG_COLORMATRIX1, 9, matrix);
    TIFFSetField(t, TIFFTAG_CALIBRATIONILLUMINANT1, 21);
    const float neutral[3] = {1.0f, 1.0f, 1.0f};
    TIFFSetField(t, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
    // Without a preview the array itself is IFD0, so its tags join the ones set above.
    if (spec.preview == DngPreview::None)
        return WriteCfa(t, spec) && TIFFWriteDirectory(t);
    // One sub-IFD is reserved with offset 0; libtiff writes the directory after IFD0 as that
    // sub-IFD and fills in its offset.
    toff_t subIfd[1] = {0};
    TIFFSetField(t, TIFFTAG_SUBIFD, 1, subIfd);
    // The preview comes first because its tags share IFD0 with the DNG tags, and writing IFD0 is
    // what opens the sub-IFD.
    if (!WritePreview(t, spec) || !TIFFWriteDirectory(t))
        return false;
    return WriteCfa(t, spec) && TIFFWriteDirectory(t);
}

// Reads the whole file, finds the first entry of tag in IFD0 and overwrites its count or its
// inline value in place; the file's length never changes.
bool PatchIfd0Entry(const std::string& unixPath, int tag, EntryField field, std::uint32_t value)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(unixPath.c_str(), "r+b"), std::fclose);
    if (!file)
        return false;
    std::vector<std::uint8_t> bytes;
    // The bytes are only read to find the entry; because reading leaves the stream at its end, the
    // write below seeks first.
    for (int c; (c = std::fgetc(file.get())) != EOF;)
        bytes.push_back(std::uint8_t(c));
    // Reads n bytes starting at at as a little-endian number, so bytes 08 00 00 00 give 8.
    auto get = [&](std::size_t at, int n) {
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = v << 8 | bytes[at + i];
        return v;
    };
    if (bytes.size() < 8 || bytes[0] != 'I' || bytes[1] != 'I')
        return false;
    // IFD0's offset is held in header bytes 4 to 7.
    const std::size_t ifd = get(4, 4);
    if (ifd + 2 > bytes.size())
        return false;
    const std::uint32_t entries = get(ifd, 2);
    // Each entry takes 12 bytes after the 2-byte count: tag 2, type 2, count 4, then value or
    // offset 4. The loop stops at the file's end even if the count claims more entries.
    for (std::uint32_t i = 0; i < entries && ifd + 2 + (i + 1) * 12 <= bytes.size(); ++i) {
        const std::size_t entry = ifd + 2 + i * 12;
        const std::uint32_t type = get(entry + 2, 2);
        if (int(get(entry, 2)) != tag)
            continue;
        // A value is rewritten only when it sits inline as a single SHORT (type 3) or LONG (type
        // 4).
        if (field == EntryField::Value && (get(entry + 4, 4) != 1 || (type != 3 && type != 4)))
            return false;
        // A count takes 4 bytes; a SHORT value takes the first 2 bytes of the value field and a
        // LONG all 4, so SHORT 300 writes 2C 01.
        const int width = field == EntryField::Count ? 4 : type == 3 ? 2 : 4;
        std::uint8_t le[4];
        for (int b = 0; b < width; ++b)
            le[b] = std::uint8_t(value >> (8 * b));
        // The count sits at entry + 4 and the value at entry + 8.
        return std::fseek(file.get(), long(entry + (field == EntryField::Count ? 4 : 8)), SEEK_SET) == 0 &&
               std::fwrite(le, 1, std::size_t(width), file.get()) == std::size_t(width);
    }
    return false;
}

}  // namespace vt_test
