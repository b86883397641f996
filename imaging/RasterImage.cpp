// The raster image's data model, file-type recognition and loading.
#include "RasterImage.h"

#include <cmath>
#include <cstring>
#include <new>

#include "Leftovers.h"
#include "PixelMemory.h"
#include "RawDecoder.h"
#include "size_math.h"

using imagekit::FileFormat;

// Lower-case extensions without the dot that IsRawFile accepts; ExtensionOf lowers the name before
// the exact comparison, so any entry added here must also be lower case.
const char* const RawExtensions[18] = {
    "arw", "x3f", "srf", "sr2", "raw", "raf", "pef", "orf", "nef",
    "mrw", "kdc", "hdr", "dng", "dcs", "dcr", "crw", "cr2", "bay",
};

namespace {

// Text after the last "." of a name, lower case; empty when there is none.
CString ExtensionOf(LPCSTR name)
{
    // A null name gives an empty extension, which matches no entry of either extension table.
    if (!name)
        return CString();
    CString text(name);
    // The last dot of the whole path is used: "photo.final.JPG" gives "jpg", a name ending in a
    // dot gives an empty string, and a dot in a folder name when the file has none gives text
    // containing the backslash, which matches nothing.
    const int dot = text.ReverseFind('.');
    if (dot < 0)
        return CString();
    CString extension = text.Mid(dot + 1);
    extension.MakeLower();
    return extension;
}

// Only base types come out of here; the palette, grey and 1-bit variants are chosen later by
// Variant from the size query.
ImageFileType BaseType(FileFormat format)
{
    switch (format) {
    case FileFormat::Jpeg: return FileTypeJpeg;
    case FileFormat::Bmp: return FileTypeBmp;
    case FileFormat::Pcx: return FileTypePcx;
    case FileFormat::Png: return FileTypePng;
    case FileFormat::Tiff: return FileTypeTiff;
    case FileFormat::Tga: return FileTypeTga;
    case FileFormat::Wmf: return FileTypeWmf;
    case FileFormat::Emf: return FileTypeEmf;
    case FileFormat::Psd: return FileTypePsd;
    case FileFormat::Wbmp: return FileTypeWbmp;
    case FileFormat::PhotoCd: return FileTypePhotoCd;
    case FileFormat::Gif: return FileTypeGif;
    default: return FileTypeUndetermined;
    }
}

// Every variant folds back to the format it is read with; any type not listed, such as
// Undetermined, gives Unknown, which Load rejects as a bad argument.
FileFormat FormatOf(ImageFileType type)
{
    switch (type) {
    case FileTypeJpeg: case FileTypeJpegGrey: return FileFormat::Jpeg;
    case FileTypeBmp: case FileTypeBmpPalette: case FileTypeBmp1Bit: return FileFormat::Bmp;
    case FileTypePcx: case FileTypePcxPalette: return FileFormat::Pcx;
    case FileTypePng: case FileTypePngPalette: case FileTypePng1Bit: return FileFormat::Png;
    case FileTypeTiff: case FileTypeTiffPalette: case FileTypeTiff1Bit: return FileFormat::Tiff;
    case FileTypeTga: case FileTypeTgaPalette: return FileFormat::Tga;
    case FileTypeWmf: return FileFormat::Wmf;
    case FileTypeEmf: return FileFormat::Emf;
    case FileTypePsd: case FileTypePsdPalette: return FileFormat::Psd;
    case FileTypeWbmp: return FileFormat::Wbmp;
    case FileTypePhotoCd: return FileFormat::PhotoCd;
    case FileTypeGif: return FileFormat::Gif;
    default: return FileFormat::Unknown;
    }
}

// Bits per pixel a read of the type delivers before the final conversion.
UINT ReadBits(ImageFileType type)
{
    // Palette, grey, WBMP and GIF reads ask for 8 bits, the 1-bit types for 1, and everything
    // else, including Undetermined, for 24; Load converts any non-24 result to 24 afterwards.
    switch (type) {
    case FileTypeJpegGrey: case FileTypeBmpPalette: case FileTypePcxPalette: case FileTypePngPalette:
    case FileTypeTiffPalette: case FileTypeTgaPalette: case FileTypePsdPalette: case FileTypeWbmp:
    case FileTypeGif:
        return 8;
    case FileTypeTiff1Bit: case FileTypePng1Bit: case FileTypeBmp1Bit:
        return 1;
    default:
        return 24;
    }
}

// The variant of a recognised format, from its size query.
ImageFileType Variant(ImageFileType base, const imagekit::ImageInfo& info)
{
    // Picks the variant from the file's bits per pixel: a BMP of 1 bit gives Bmp1Bit, 4 or 8 bits
    // give BmpPalette, 24 gives Bmp. A PNG of 8 bits or fewer counts as palette only for colour
    // types 0 and 3; other colour types stay FileTypePng.
    const UINT bits = info.bitsPerPixel;
    switch (base) {
    case FileTypeJpeg: return bits <= 8 ? FileTypeJpegGrey : FileTypeJpeg;
    case FileTypeBmp: return bits > 8 ? FileTypeBmp : bits == 1 ? FileTypeBmp1Bit : FileTypeBmpPalette;
    case FileTypePcx: return bits <= 8 ? FileTypePcxPalette : FileTypePcx;
    case FileTypePng:
        if (bits == 1)
            return FileTypePng1Bit;
        return bits <= 8 && (info.colorType == 0 || info.colorType == 3) ? FileTypePngPalette : FileTypePng;
    case FileTypeTiff: return bits > 8 ? FileTypeTiff : bits == 1 ? FileTypeTiff1Bit : FileTypeTiffPalette;
    case FileTypeTga: return bits <= 8 ? FileTypeTgaPalette : FileTypeTga;
    case FileTypePsd: {
        const int mode = info.colorMode;
        return mode == 0 || mode == 1 || mode == 2 || mode == 8 ? FileTypePsdPalette : FileTypePsd;
    }
    default: return base;
    }
}

// Exactly the base types for which Variant can return something other than its input; the others
// skip the size query in DetectType.
bool HasVariants(ImageFileType base)
{
    return base == FileTypeJpeg || base == FileTypeBmp || base == FileTypePcx || base == FileTypePng ||
           base == FileTypeTiff || base == FileTypeTga || base == FileTypePsd;
}

}  // namespace

// Matching is case-insensitive because ExtensionOf lowers the text; raw camera extensions are not
// in this table and give Undetermined.
ImageFileType FileTypeFromExtension(LPCSTR name)
{
    static const struct {
        const char* extension;
        ImageFileType type;
    } kTable[] = {
        {"bmp", FileTypeBmp}, {"wbmp", FileTypeWbmp}, {"wbm", FileTypeWbmp}, {"tga", FileTypeTga},
        {"jpeg", FileTypeJpeg}, {"jpg", FileTypeJpeg}, {"tif", FileTypeTiff}, {"tiff", FileTypeTiff},
        {"pcx", FileTypePcx}, {"gif", FileTypeGif}, {"png", FileTypePng}, {"wmf", FileTypeWmf},
        {"emf", FileTypeEmf}, {"psd", FileTypePsd},
    };
    const CString extension = ExtensionOf(name);
    for (const auto& entry : kTable)
        if (extension == entry.extension)
            return entry.type;
    return FileTypeUndetermined;
}

namespace {

// The type of an opened file: its signature, else its name's extension,
// then the variant its size query shows.
ImageFileType DetectType(const imagekit::Source& source, LPCSTR path)
{
    // The signature wins over the name, so a PNG saved as "x.jpg" is still read as PNG; the
    // extension is consulted only when the signature is not recognised.
    ImageFileType base = BaseType(imagekit::DetectSignature(source));
    if (base == FileTypeUndetermined)
        base = FileTypeFromExtension(path);
    imagekit::ImageInfo info;
    // When the size query fails, the base type is returned unchanged rather than Undetermined.
    if (HasVariants(base) && imagekit::QueryInfo(source, FormatOf(base), info, 0))
        return Variant(base, info);
    return base;
}

}  // namespace

ImageFileType DetectFileType(LPCSTR path)
{
    // A file that cannot be opened gives Undetermined; the open error itself is not reported here.
    std::unique_ptr<imagekit::Source> source = imagekit::Source::Open(path);
    return source ? DetectType(*source, path) : FileTypeUndetermined;
}

CRasterImage::~CRasterImage()
{
    FreePixels();
}

// GetBufferSize is evaluated before the size fields are zeroed, because FreePixelMemory needs the
// size the block was asked for; clearing m_width or m_height first would release mapped memory
// with the wrong size. Kit pixels and own pixels are released each by its own allocator.
void CRasterImage::FreePixels()
{
    if (m_kitPixels)
        GlobalFree(m_kitPixels);
    if (m_ownPixels)
        FreePixelMemory(m_ownPixels, GetBufferSize());
    m_kitPixels = nullptr;
    m_ownPixels = nullptr;
    m_kitOwned = 0;
    m_width = m_height = m_bitsPerPixel = m_paletteCount = 0;
}

// Pixels are freed first, so a failing call leaves the image empty. The new block is zero-filled,
// and palette images get a palette count of 2 or 256.
int CRasterImage::Create(int width, int height, int bitsPerPixel)
{
    FreePixels();
    if (width < 1 || height < 1 || (bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32))
        return ImageBadArgument;
    size_t bytes;
    // A size that overflows in the computation is reported as out of memory, the same as a failed
    // allocation.
    if (!imagekit::ImageBytesFor(UINT(width), UINT(height), UINT(bitsPerPixel), bytes))
        return ImageOutOfMemory;
    m_ownPixels = static_cast<BYTE*>(AllocatePixelMemory(bytes));
    if (!m_ownPixels)
        return ImageOutOfMemory;
    m_width = UINT(width);
    m_height = UINT(height);
    m_bitsPerPixel = UINT(bitsPerPixel);
    m_paletteCount = bitsPerPixel <= 8 ? 1u << bitsPerPixel : 0;
    return ImageOk;
}

// Rows are packed with no padding; a 1-bit row rounds up to whole bytes, so width 10 gives 2
// bytes. Any other depth gives 0, and so a zero buffer size.
UINT CRasterImage::GetRowBytes() const
{
    switch (m_bitsPerPixel) {
    case 1: return (m_width + 7) / 8;
    case 8: return m_width;
    case 24: return m_width * 3;
    case 32: return m_width * 4;
    default: return 0;
    }
}

size_t CRasterImage::GetBufferSize() const
{
    return size_t(GetRowBytes()) * m_height;
}

// Moves the pixels of other into this image; an empty other is rejected before anything here is
// freed, so this image is unchanged on that failure.
int CRasterImage::TakeFrom(CRasterImage& other)
{
    if (!other.HasPixels())
        return ImageBadArgument;
    if (&other == this)
        return ImageOk;
    FreePixels();
    m_kitOwned = other.m_kitOwned;
    m_kitPixels = other.m_kitPixels;
    m_ownPixels = other.m_ownPixels;
    m_width = other.m_width;
    m_height = other.m_height;
    m_bitsPerPixel = other.m_bitsPerPixel;
    other.m_kitPixels = nullptr;
    other.m_ownPixels = nullptr;
    other.m_kitOwned = 0;
    // Palette and resolution must be copied before other.FreePixels, which zeroes other's palette
    // count; with its pointers already null, that call only clears fields and releases nothing.
    CopyPaletteAndResolution(other);
    other.FreePixels();
    return ImageOk;
}

// Create frees this image first, so when it fails this image is left empty rather than keeping its
// old pixels.
int CRasterImage::CopyFrom(const CRasterImage& other)
{
    if (&other == this)
        return ImageOk;
    const int result = Create(int(other.m_width), int(other.m_height), int(other.m_bitsPerPixel));
    if (result != ImageOk)
        return result;
    std::memcpy(GetPixels(), other.GetPixels(), GetBufferSize());
    CopyPaletteAndResolution(other);
    return ImageOk;
}

void CRasterImage::CopyPaletteAndResolution(const CRasterImage& other)
{
    std::memcpy(m_palette, other.m_palette, sizeof m_palette);
    m_paletteCount = other.m_paletteCount;
    CopySourceResolution(other);
}

void CRasterImage::CopySourceResolution(const CRasterImage& other)
{
    m_sourceXResolution = other.m_sourceXResolution;
    m_sourceYResolution = other.m_sourceYResolution;
    m_sourceResolutionUnit = other.m_sourceResolutionUnit;
}

// The view does not own anything; it stays valid only while this image keeps its pixels and
// palette.
imagekit::ImageView CRasterImage::View() const
{
    imagekit::ImageView view;
    view.pixels = GetPixels();
    view.width = m_width;
    view.height = m_height;
    view.bitsPerPixel = m_bitsPerPixel;
    view.palette = reinterpret_cast<const imagekit::PaletteEntry*>(m_palette);
    view.paletteCount = m_paletteCount;
    return view;
}

void CRasterImage::SetDecodeSize(int width, int height)
{
    m_requestedWidth = width;
    m_requestedHeight = height;
}

// The largest scale of 8, 4 or 2 under which both requested sides stay below the full size divided
// by it. For 4000 x 3000: a request of 400 x 300 gives 8, because 400 < 500 and 300 < 375; a
// request of 800 x 600 gives 4. Without a request the scale is 1.
void CRasterImage::SetJpegScale(int fullWidth, int fullHeight) const
{
    const int rw = m_requestedWidth, rh = m_requestedHeight;
    int scale = 1;
    if (rw >= 1 && rh >= 1) {
        if (rw < fullWidth / 8 && rh < fullHeight / 8)
            scale = 8;
        else if (rw < fullWidth / 4 && rh < fullHeight / 4)
            scale = 4;
        else if (rw < fullWidth / 2 && rh < fullHeight / 2)
            scale = 2;
    }
    imagekit::SetJpegScale(scale);
}

// Judged by the name alone; the file is neither opened nor checked.
bool CRasterImage::IsRawFile(LPCSTR path)
{
    const CString extension = ExtensionOf(path);
    if (extension.IsEmpty())
        return false;
    for (const char* raw : RawExtensions)
        if (extension == raw)
            return true;
    return false;
}

// Returns the folder's length, or 0 on failure. A result of 255 or more means the path did not fit
// the buffer, so it is treated as a failure rather than used truncated. A trailing backslash is
// added when the path lacks one.
int CRasterImage::GetTempFolder(CString& folder)
{
    char buffer[256];
    const DWORD length = GetTempPathA(255, buffer);
    if (length == 0 || length >= 255)
        return 0;
    folder = buffer;
    if (folder.Right(1) != "\\")
        folder += '\\';
    return folder.GetLength();
}

void CRasterImage::SetWriterResolution(double x, double y, int unit)
{
    m_writerXResolution = x;
    m_writerYResolution = y;
    m_writerResolutionUnit = unit;
}

// Takes over the kit's pixels, later released with GlobalFree; pixels already held are not
// released here, so Load frees them before reading.
void CRasterImage::TakeKitImage(const imagekit::KitImage& image)
{
    m_kitPixels = image.pixels;
    m_kitOwned = 1;
    m_width = image.width;
    m_height = image.height;
    m_bitsPerPixel = image.bitsPerPixel;
    m_paletteCount = image.paletteCount;
    std::memcpy(m_palette, image.palette, sizeof m_palette);
}

// Photo CD reads pass 3 where other types pass the page number.
int CRasterImage::ReadByType(const imagekit::Source& source, ImageFileType type, int page,
                             imagekit::KitImage& image)
{
    const FileFormat format = FormatOf(type);
    int extra = type == FileTypePhotoCd ? 3 : page;
    if (format == FileFormat::Jpeg) {
        // Grey JPEGs are scaled like colour ones, so that they decode at the
        // size this image asks for rather than one another read left behind.
        imagekit::ImageInfo info;
        // A failed query stops the read before decoding, and the kit's error is returned.
        if (!imagekit::QueryInfo(source, format, info))
            return imagekit::GetLastKitError();
        m_fullJpegWidth = int(info.width);
        m_fullJpegHeight = int(info.height);
        SetJpegScale(m_fullJpegWidth, m_fullJpegHeight);
    }
    if (!imagekit::ReadImage(source, format, ReadBits(type), image, extra))
        return imagekit::GetLastKitError();
    // After a GIF read the palette count is corrected from the file: a 4-bit GIF gets 16 entries.
    // A failed query keeps the count the read set.
    if (type == FileTypeGif) {
        // The palette has 2 to the power of the file's bits per pixel entries.
        imagekit::ImageInfo info;
        if (imagekit::QueryInfo(source, format, info) && info.bitsPerPixel >= 1 && info.bitsPerPixel <= 8)
            image.paletteCount = 1u << info.bitsPerPixel;
    }
    return ImageOk;
}

// Formats outside the four handled here keep 300 with unit 1. For those four, a failed query
// leaves the default values of ImageInfo in place.
void CRasterImage::ReadResolution(const imagekit::Source& source, ImageFileType type, int page)
{
    const FileFormat format = FormatOf(type);
    imagekit::ImageInfo info;
    m_sourceXResolution = m_sourceYResolution = 300.0;
    m_sourceResolutionUnit = 1;
    if (format != FileFormat::Jpeg && format != FileFormat::Bmp && format != FileFormat::Png &&
        format != FileFormat::Tiff)
        return;
    // A TIFF page has a resolution of its own.
    if (!imagekit::QueryInfo(source, format, info, format == FileFormat::Tiff ? page : 0))
        info = imagekit::ImageInfo();
    m_sourceXResolution = info.xResolution;
    m_sourceYResolution = info.yResolution;
    switch (format) {
    case FileFormat::Jpeg:
        // JFIF units: 1 dots per inch, 2 dots per centimetre.
        m_sourceResolutionUnit = info.resolutionUnit == 1 ? 2 : info.resolutionUnit == 2 ? 3 : 1;
        break;
    case FileFormat::Tiff:
        // TIFF units 2 and 3 are kept as they are, and any other value becomes 1; the JPEG mapping
        // above converts into this same numbering.
        m_sourceResolutionUnit = info.resolutionUnit == 2 || info.resolutionUnit == 3 ? info.resolutionUnit : 1;
        break;
    default:
        // BMP and PNG state pixels per metre (unit 1); stored per centimetre.
        if (info.resolutionUnit == 1) {
            // 3780 pixels per metre becomes 37.8 per centimetre.
            m_sourceXResolution *= 0.01;
            m_sourceYResolution *= 0.01;
            m_sourceResolutionUnit = 3;
        } else {
            m_sourceResolutionUnit = 1;
        }
    }
}

int CRasterImage::Load(LPCSTR path, ImageFileType type, int page)
{
    FreePixels();
    if (!path || !*path)
        return ImageEmptyFileName;
    // The file is read once, for detection and for decoding.
    std::unique_ptr<imagekit::Source> source = imagekit::Source::Open(path);
    // A file that does not fit in memory is that, whatever its type.
    if (!source && imagekit::GetLastKitError() == ImageOutOfMemory)
        return ImageOutOfMemory;
    // With no source and no type given, the type stays Undetermined and the load fails as a bad
    // argument before any open error is reported. With an explicit type, the open error is
    // returned instead.
    if (type == FileTypeUndetermined)
        type = source ? DetectType(*source, path) : FileTypeUndetermined;
    if (FormatOf(type) == FileFormat::Unknown)
        return ImageBadArgument;
    if (!source)
        return imagekit::GetLastKitError();

    int result;
    if (type == FileTypeWmf || type == FileTypeEmf) {
        imagekit::KitImage image;
        result = imagekit::RenderMetafile(*source, image) ? ImageOk : imagekit::GetLastKitError();
        if (result == ImageOk)
            TakeKitImage(image);
    } else {
        imagekit::KitImage image;
        result = ReadByType(*source, type, page, image);
        if (result == ImageOk) {
            ReadResolution(*source, type, page);
            // The writer's resolution is the source resolution truncated, so 37.8 per centimetre
            // is written as 37.
            SetWriterResolution(std::trunc(m_sourceXResolution), std::trunc(m_sourceYResolution),
                                m_sourceResolutionUnit);
            TakeKitImage(image);
        }
    }
    // Metafile renders are converted too; a conversion error replaces ImageOk and leads to the
    // FreePixels below.
    if (HasPixels() && m_bitsPerPixel != 24)
        result = ConvertTo24();
    // Palette pixels are made square only as colours: resampling their
    // indices would blend unrelated palette entries.
    if (result == ImageOk && (type == FileTypeTiff || type == FileTypeTiffPalette))
        MakePixelsSquare();
    // A load that fails, in the read or the conversion, leaves no pixels.
    if (result != ImageOk)
        FreePixels();
    return result;
}

// Stretches or shrinks the height so that both resolutions match, keeping the width. With x = 200,
// y = 100 and 1000 rows, r = 0.5 and the image becomes 2000 rows. Ratios within 25 percent of 1
// are left alone, as is a zero on either resolution.
void CRasterImage::MakePixelsSquare()
{
    const double x = m_sourceXResolution, y = m_sourceYResolution;
    if (x == y || x == 0.0)
        return;
    const double r = y / x;
    if (r == 0.0 || std::fabs(1.0 - r) <= 0.25)
        return;
    // A resolution that would ask for an impossible height leaves the
    // pixels as stored rather than failing the whole load.
    const double rows = std::trunc(m_height / r);
    if (!(rows >= 1.0 && rows <= imagekit::kMaxDimension))
        return;
    CRasterImage square;
    // A failed resize keeps the pixels as they were loaded.
    if (square.ResizeFrom(*this, int(m_width), int(rows), ResizeBox, 0) == ImageOk)
        TakeFrom(square);
}

int CRasterImage::LoadRaw(LPCSTR path)
{
    if (!IsRawFile(path))
        return ImageNoRawPreview;
    CString folder;
    if (!GetTempFolder(folder))
        return ImageNoRawPreview;
    // Each call has a temporary file of its own, removed afterwards, so that
    // threads extracting previews at once never read each other's.
    char preview[MAX_PATH];
    // The system call creates the empty file that the extractor then writes into.
    if (!GetTempFileNameA(folder, kRawPreviewPrefix, 0, preview))
        return ImageNoRawPreview;
    int result = ImageNoRawPreview;
    // Any failure, in extraction or in loading, is reported as ImageNoRawPreview rather than the
    // underlying error; the temporary file is deleted in every case once it has been created.
    if (ExtractRawThumbnail(path, preview) == 1 && Load(preview, FileTypeJpeg, 0) == ImageOk)
        result = ImageOk;
    DeleteFileA(preview);
    return result;
}
