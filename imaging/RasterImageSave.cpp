// Saving the raster image by file type, and its depth conversions.
#include <cstring>

#include "Leftovers.h"
#include "RasterImage.h"
#include "platform/files/side_files.h"

using imagekit::FileFormat;

namespace {

// The writer formats of the types Save accepts; Unknown for every other code.
FileFormat WriterFormat(ImageFileType type)
{
    // Only the plain codes map. The grey, palette, 1-bit and Photo CD variants and
    // FileTypeUndetermined all give Unknown, so FileTypePngPalette, for one, cannot be saved.
    switch (type) {
    case FileTypeJpeg: return FileFormat::Jpeg;
    case FileTypeBmp: return FileFormat::Bmp;
    case FileTypePcx: return FileFormat::Pcx;
    case FileTypePng: return FileFormat::Png;
    case FileTypeTiff: return FileFormat::Tiff;
    case FileTypeTga: return FileFormat::Tga;
    case FileTypeWmf: return FileFormat::Wmf;
    case FileTypeEmf: return FileFormat::Emf;
    case FileTypePsd: return FileFormat::Psd;
    case FileTypeWbmp: return FileFormat::Wbmp;
    case FileTypeGif: return FileFormat::Gif;
    default: return FileFormat::Unknown;
    }
}

}  // namespace

int CRasterImage::Save(LPCSTR path, ImageFileType type)
{
    if (!HasPixels() || !path)
        return ImageBadArgument;
    // An extension with no type comes back as FileTypeUndetermined, maps to Unknown and is refused
    // before the folder is touched.
    if (type == FileTypeUndetermined)
        type = FileTypeFromExtension(path);
    if (WriterFormat(type) == FileFormat::Unknown)
        return ImageBadArgument;
    // The file is written beside the target and replaces it only when the
    // whole write succeeded. What earlier saves into the folder left when
    // their process ended goes first.
    RemoveLeftoverImageSideFiles(files::FolderPart(path).c_str());
    // Commit is reached only when WriteByType succeeds; on any earlier return the destination is
    // dropped without it.
    std::unique_ptr<imagekit::Destination> destination = imagekit::Destination::Create(path);
    if (!destination)
        return imagekit::GetLastKitError();
    const int result = WriteByType(*destination, type);
    if (result != ImageOk)
        return result;
    return destination->Commit() ? ImageOk : imagekit::GetLastKitError();
}

int CRasterImage::WriteByType(imagekit::Destination& destination, ImageFileType type) const
{
    if (!HasPixels())
        return ImageBadArgument;
    // When the depth does not fit the format, the write goes through a temporary, so saving never
    // changes this image.
    switch (type) {
    // A GIF takes an 8-bit image as it is. Other depths are quantized to 256 colours first, and
    // QuantizeInto refuses 32-bit.
    case FileTypeGif:
        if (m_bitsPerPixel == 8)
            return Write8(destination, type);
        {
            CRasterImage indexed;
            const int result = QuantizeInto(indexed);
            return result != ImageOk ? result : indexed.Write8(destination, type);
        }
    // A WBMP is always thresholded, even when the image is already two-coloured, at the threshold
    // from SetWbmpThreshold (128 by default).
    case FileTypeWbmp: {
        CRasterImage twoColour;
        const int result = ThresholdInto(twoColour, m_wbmpThreshold);
        return result != ImageOk ? result : twoColour.Write8(destination, type);
    }
    default:
        // The format is checked before converting, so no copy is made for a type that cannot be
        // written.
        if (WriterFormat(type) == FileFormat::Unknown)
            return ImageBadArgument;
        if (m_bitsPerPixel == 24)
            return Write24(destination, type);
        {
            CRasterImage colour;
            const int result = ConvertTo24Into(colour);
            return result != ImageOk ? result : colour.Write24(destination, type);
        }
    }
}

int CRasterImage::Write24(imagekit::Destination& destination, ImageFileType type) const
{
    const FileFormat format = WriterFormat(type);
    // GIF and WBMP are refused here; WriteByType sends them to Write8 with 8-bit pixels.
    if (!HasPixels() || m_bitsPerPixel != 24 || format == FileFormat::Unknown || format == FileFormat::Gif ||
        format == FileFormat::Wbmp)
        return ImageBadArgument;
    imagekit::WriteOptions options;
    GetWriteResolution(type, options.resolution);
    options.jpegQuality = m_jpegQuality;
    options.jpegProgressive = m_jpegProgressive != 0;
    options.tiffCompression = m_tiffCompression;
    options.pngColorType = 2;
    options.pngSrgb = true;   // the program's pixels are sRGB
    // The kit's JPEG or PNG text is cleared just before a write of that format only.
    if (format == FileFormat::Jpeg)
        imagekit::ClearJpegText();
    if (format == FileFormat::Png)
        imagekit::ClearPngText();
    return imagekit::WriteImage(destination, format, View(), options) ? ImageOk : imagekit::GetLastKitError();
}

int CRasterImage::Write8(imagekit::Destination& destination, ImageFileType type) const
{
    // Takes only 8-bit images and the two indexed types. Default options are used, so the JPEG,
    // TIFF and writer-resolution settings play no part.
    if (!HasPixels() || m_bitsPerPixel != 8 || (type != FileTypeWbmp && type != FileTypeGif))
        return ImageBadArgument;
    return imagekit::WriteImage(destination, WriterFormat(type), View(), imagekit::WriteOptions())
               ? ImageOk
               : imagekit::GetLastKitError();
}

void CRasterImage::GetWriteResolution(ImageFileType type, imagekit::Resolution& record) const
{
    const double x = m_writerXResolution, y = m_writerYResolution;
    const int unit = m_writerResolutionUnit;
    const double perMetre = unit == 2 ? 100.0 / 2.54 : 100.0;
    // The record is reset on each call and its unit set to 1, which stays for formats without a
    // case below. Writer units 2 and 3 scale by 100/2.54 and by 100: 300 in unit 2 becomes about
    // 11811, and 118 in unit 3 becomes 11800.
    record = imagekit::Resolution();
    record.unit = 1;
    switch (WriterFormat(type)) {
    case FileFormat::Jpeg:
        record.x = x;
        record.y = y;
        // JPEG keeps the values but renumbers the unit: 2 gives 1, 3 gives 2, and anything else
        // gives 0.
        record.unit = unit == 2 ? 1 : unit == 3 ? 2 : 0;
        break;
    case FileFormat::Bmp:
        // BMP always gets unit 0. For a writer unit other than 2 or 3, its values stay at those of
        // the reset record.
        record.unit = 0;
        if (unit == 2 || unit == 3) {
            record.x = x * perMetre;
            record.y = y * perMetre;
        }
        break;
    case FileFormat::Png:
        if (unit == 2 || unit == 3) {
            record.x = x * perMetre;
            record.y = y * perMetre;
            record.unit = 1;
        } else {
            record.x = x;
            record.y = y;
            record.unit = 0;
        }
        break;
    case FileFormat::Tiff:
        record.x = x;
        record.y = y;
        record.unit = unit;
        break;
    default:
        break;
    }
}

// Converts in place through a temporary, so a failure leaves the image unchanged; a 24-bit image
// returns at once without copying.
int CRasterImage::ConvertTo24()
{
    if (!HasPixels())
        return ImageBadArgument;
    if (m_bitsPerPixel == 24)
        return ImageOk;
    CRasterImage colour;
    const int result = ConvertTo24Into(colour);
    return result != ImageOk ? result : TakeFrom(colour);
}

int CRasterImage::ConvertTo24Into(CRasterImage& destination) const
{
    if (!HasPixels())
        return ImageBadArgument;
    if (m_bitsPerPixel == 24)
        return destination.CopyFrom(*this);
    // A 1-bit image takes two steps: it is unpacked to an 8-bit palette image, which is then
    // expanded. 32-bit and other depths are refused.
    if (m_bitsPerPixel == 1) {
        CRasterImage indexed;
        const int result = QuantizeInto(indexed);
        return result != ImageOk ? result : indexed.ConvertTo24Into(destination);
    }
    if (m_bitsPerPixel != 8)
        return ImageBadArgument;
    int result = destination.Create(int(m_width), int(m_height), 24);
    if (result != ImageOk)
        return result;
    result = imagekit::ExpandPalette(View(), destination.GetPixels()) ? ImageOk : imagekit::GetLastKitError();
    // The source resolution is copied whether or not the expansion failed, and the expansion's
    // result is returned after it.
    destination.CopySourceResolution(*this);
    return result;
}

// An 8-bit image is left as it is. 1-bit and 24-bit images are replaced by their indexed form, and
// QuantizeInto refuses other depths.
int CRasterImage::Quantize()
{
    if (!HasPixels())
        return ImageBadArgument;
    if (m_bitsPerPixel == 8)
        return ImageOk;
    CRasterImage indexed;
    const int result = QuantizeInto(indexed);
    return result != ImageOk ? result : TakeFrom(indexed);
}

int CRasterImage::QuantizeInto(CRasterImage& destination) const
{
    if (!HasPixels())
        return ImageBadArgument;
    if (m_bitsPerPixel == 8)
        return destination.CopyFrom(*this);
    if (m_bitsPerPixel != 24 && m_bitsPerPixel != 1)
        return ImageBadArgument;
    int result = destination.Create(int(m_width), int(m_height), 8);
    if (result != ImageOk)
        return result;
    bool ok;
    if (m_bitsPerPixel == 24) {
        // The kit chooses up to 256 colours and writes them straight into the destination's
        // palette array.
        ok = imagekit::QuantizeTo256(View(), destination.GetPixels(),
                                     reinterpret_cast<imagekit::PaletteEntry*>(destination.m_palette));
    } else {
        // A 1-bit image becomes one index byte per pixel; its two palette entries are kept and the
        // other 254 zeroed.
        ok = imagekit::UnpackOneBit(View(), destination.GetPixels());
        std::memset(destination.m_palette, 0, sizeof destination.m_palette);
        destination.m_palette[0] = m_palette[0];
        destination.m_palette[1] = m_palette[1];
    }
    // The count is 256 on both paths, and it is set, with the resolution, even when the kit
    // failed.
    destination.m_paletteCount = 256;
    destination.CopySourceResolution(*this);
    return ok ? ImageOk : imagekit::GetLastKitError();
}

int CRasterImage::ThresholdInto(CRasterImage& destination, int threshold) const
{
    if (!HasPixels() || (m_bitsPerPixel != 1 && m_bitsPerPixel != 8 && m_bitsPerPixel != 24 && m_bitsPerPixel != 32))
        return ImageBadArgument;
    // Three times the threshold squared, passed to the kit's comparison with white: the default of
    // 128 gives 49152.
    const long tolerance = long(threshold) * threshold * 3;
    const int result = destination.Create(int(m_width), int(m_height), 8);
    if (result != ImageOk)
        return result;
    const BYTE* src = GetPixels();
    const UINT rowBytes = GetRowBytes();
    for (UINT y = 0; y < m_height; ++y)
        for (UINT x = 0; x < m_width; ++x) {
            const BYTE* row = src + size_t(rowBytes) * y;
            int r, g, b;
            // 24-bit and 32-bit pixels give their first three bytes; the fourth byte of a 32-bit
            // pixel is ignored.
            if (m_bitsPerPixel >= 24) {
                const BYTE* p = row + size_t(x) * (m_bitsPerPixel / 8);
                r = p[0], g = p[1], b = p[2];
            } else {
                // In a 1-bit row the leftmost pixel is the top bit, so x = 10 reads byte 1 shifted
                // right by 5. An index past the palette count uses entry 0.
                const UINT index = m_bitsPerPixel == 8 ? row[x] : (row[x >> 3] >> (7 - (x & 7))) & 1;
                const RGBQUAD& c = m_palette[index < m_paletteCount ? index : 0];
                r = c.rgbRed, g = c.rgbGreen, b = c.rgbBlue;
            }
            const bool white = (r == 255 && g == 255 && b == 255) ||
                               imagekit::SameColourWithin(RGB(r, g, b), RGB(255, 255, 255), tolerance);
            destination.GetPixels()[size_t(y) * m_width + x] = white ? 1 : 0;
        }
    // The output palette has two entries, black at 0 and white at 1, with the rest zeroed.
    std::memset(destination.m_palette, 0, sizeof destination.m_palette);
    destination.m_palette[1] = RGBQUAD{255, 255, 255, 255};
    destination.m_palette[0] = RGBQUAD{0, 0, 0, 0};
    destination.m_paletteCount = 2;
    destination.CopySourceResolution(*this);
    return ImageOk;
}
