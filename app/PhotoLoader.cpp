#include "PhotoLoader.h"

#include <cstring>
#include <memory>

#include "RawDecoder.h"
#include "rules/ExportRules.h"
#include "rules/PathText.h"

bool IsPhotoName(LPCSTR path)
{
    // Photo CD images are read, never written, so the save table has no
    // extension for them.
    return CRasterImage::IsRawFile(path) || FileTypeFromExtension(path) != FileTypeUndetermined ||
           FileExtension(path) == "pcd";
}

PhotoReader ChoosePhotoReader(LPCSTR path)
{
    CString tail = CString(path).Right(3);
    tail.TrimRight(" ");
    tail.MakeLower();
    if (tail == "cr2" && DetectFileType(path) != FileTypeUndetermined)
        return PhotoReader::Loader;
    return CRasterImage::IsRawFile(path) ? PhotoReader::RawDecoder : PhotoReader::Loader;
}

namespace {

int DecodeRaw(LPCSTR path, CRasterImage& image)
{
    int width = 0, height = 0;
    std::unique_ptr<unsigned char[]> rgb(DecodeRawToRgb(path, &width, &height));
    if (!rgb)
        return ImageBadArgument;
    // The buffer holds width x height x 3 bytes only for a size the decoder
    // could report; anything else is refused rather than read past its end.
    if (width < 1 || height < 1)
        return ImageBadArgument;
    const int result = image.Create(width, height, 24);
    if (result != ImageOk)
        return result;
    const size_t row = size_t(width) * 3;
    if (image.GetRowBytes() != row) {
        image.FreePixels();
        return ImageBadArgument;
    }
    std::memcpy(image.GetPixels(), rgb.get(), row * size_t(height));
    return ImageOk;
}

}  // namespace

int LoadPhoto(LPCSTR path, CRasterImage& image)
{
    const int result = ChoosePhotoReader(path) == PhotoReader::RawDecoder
                           ? DecodeRaw(path, image)
                           : image.Load(path, FileTypeUndetermined, 0);
    if (result != ImageOk)
        image.FreePixels();
    return result;
}

CString PhotoStatusText(LPCSTR path, int width, int height)
{
    CString text;
    text.Format("%s : %d x %d", static_cast<LPCSTR>(FileNameOf(path)), width, height);
    return text;
}
