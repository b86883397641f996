// CRasterImage: the program's image for file input and output. An
// uncompressed raster of 1, 8, 24 or 32 bits per pixel (unpadded top-down
// rows; 24-bit pixels red, green, blue; 32-bit red, green, blue, alpha) with
// a 256-entry palette, the resolution read from its file, a writer
// resolution and the options used when it is saved. Every load yields a
// 24-bit image. Operations return an ImageResult, or after a failed call of
// the imaging kit the kit's error code for the calling thread.
#pragma once

#include "imagekit.h"
#include "platform/framework/cstring.h"
#include "platform/framework/dc.h"

enum ImageFileType {
    FileTypeJpeg = 0,
    FileTypeJpegGrey = 1,
    FileTypeBmp = 2,
    FileTypeBmpPalette = 3,
    FileTypePcx = 4,
    FileTypePcxPalette = 5,
    FileTypePng = 6,
    FileTypePngPalette = 7,
    FileTypeTiff = 8,
    FileTypeTiffPalette = 9,
    FileTypeTga = 10,
    FileTypeTgaPalette = 11,
    FileTypeWmf = 12,
    FileTypeEmf = 13,
    FileTypePsd = 14,
    FileTypePsdPalette = 15,
    FileTypeWbmp = 16,
    FileTypeTiff1Bit = 17,
    FileTypePng1Bit = 18,
    FileTypeBmp1Bit = 19,
    FileTypePhotoCd = 20,
    FileTypeGif = 21,
    // Loading: detect from content. Saving: take the type from the extension.
    FileTypeUndetermined = 22,
};

enum ImageResult {
    ImageOk = 0,
    ImageOutOfMemory = 1,
    ImageEmptyFileName = 2,
    ImageNoRawPreview = 3,
    ImageBadArgument = 5,   // no image, null argument, unknown or unsupported type or depth
    ImageWrongDepth = 28,   // sharpening of an image that is not 24-bit
};

enum ResizeMethod {
    ResizeBox = 0,          // the kit's box filter
    ResizeTriangle = 1,     // the kit's triangle filter
    ResizeBicubic = 17,     // the kit's bicubic filter
    ResizeResampler = 20,   // the program's own triangle resampler (CResampler)
};

// Camera raw extensions, lower case, without the dot.
extern const char* const RawExtensions[18];

// The type of a file by its content, FileTypeUndetermined when it cannot be
// opened or is not recognised.
ImageFileType DetectFileType(LPCSTR path);
// The type for the extension of a name (from its last "."), compared without
// case; FileTypeUndetermined for any other extension or none.
ImageFileType FileTypeFromExtension(LPCSTR name);

class CRasterImage {
public:
    CRasterImage() = default;
    virtual ~CRasterImage();
    CRasterImage(const CRasterImage&) = delete;
    CRasterImage& operator=(const CRasterImage&) = delete;

    // Releases the pixels and sets width, height, depth and palette count to 0.
    virtual void FreePixels();

    // Data model.
    int Create(int width, int height, int bitsPerPixel);
    int CreateFromSize(SIZE size, int bitsPerPixel) { return Create(size.cx, size.cy, bitsPerPixel); }
    UINT GetRowBytes() const;
    size_t GetBufferSize() const;
    int TakeFrom(CRasterImage& other);
    int CopyFrom(const CRasterImage& other);

    UINT GetWidth() const { return m_width; }
    UINT GetHeight() const { return m_height; }
    UINT GetBitsPerPixel() const { return m_bitsPerPixel; }
    BYTE* GetPixels() const { return m_kitOwned ? m_kitPixels : m_ownPixels; }
    bool HasPixels() const { return GetPixels() != nullptr; }
    UINT GetPaletteCount() const { return m_paletteCount; }
    RGBQUAD* GetPalette() { return m_palette; }
    const RGBQUAD* GetPalette() const { return m_palette; }
    // Size of the last JPEG read before reduced-size decoding.
    int GetFullJpegWidth() const { return m_fullJpegWidth; }
    int GetFullJpegHeight() const { return m_fullJpegHeight; }
    double GetSourceXResolution() const { return m_sourceXResolution; }
    double GetSourceYResolution() const { return m_sourceYResolution; }
    int GetSourceResolutionUnit() const { return m_sourceResolutionUnit; }

    // Loading.
    int Load(LPCSTR path, ImageFileType type = FileTypeUndetermined, int page = 0);
    int LoadRaw(LPCSTR path);
    void SetDecodeSize(int width, int height);
    static bool IsRawFile(LPCSTR path);
    static int GetTempFolder(CString& folder);

    // Saving and depth conversion.
    int Save(LPCSTR path, ImageFileType type = FileTypeUndetermined);
    int WriteByType(imagekit::Destination& destination, ImageFileType type) const;
    int Write24(imagekit::Destination& destination, ImageFileType type) const;
    int Write8(imagekit::Destination& destination, ImageFileType type) const;
    void GetWriteResolution(ImageFileType type, imagekit::Resolution& record) const;
    int ConvertTo24();
    int ConvertTo24Into(CRasterImage& destination) const;
    int Quantize();
    int QuantizeInto(CRasterImage& destination) const;
    int ThresholdInto(CRasterImage& destination, int threshold) const;

    int GetJpegQuality() const { return m_jpegQuality; }
    void SetJpegQuality(int quality) { m_jpegQuality = quality; }
    bool IsJpegProgressive() const { return m_jpegProgressive != 0; }
    void SetJpegProgressive(bool progressive) { m_jpegProgressive = progressive; }
    int GetTiffCompression() const { return m_tiffCompression; }
    void SetTiffCompression(int compression) { m_tiffCompression = compression; }
    int GetWbmpThreshold() const { return m_wbmpThreshold; }
    void SetWbmpThreshold(int threshold) { m_wbmpThreshold = threshold; }
    void SetWriterResolution(double x, double y, int unit);
    double GetWriterXResolution() const { return m_writerXResolution; }
    double GetWriterYResolution() const { return m_writerYResolution; }
    int GetWriterResolutionUnit() const { return m_writerResolutionUnit; }

    // Operations. Resizing works on 8, 24 and 32-bit images; the keep flag
    // would matter only for 1-bit images, which are not resized.
    int Resize(SIZE size, ResizeMethod method, int keepFlag);
    int ResizeFrom(const CRasterImage& source, int width, int height, ResizeMethod method, int keepFlag);
    int ScaleFrom(SIZE size, const CRasterImage& source);
    int Rotate(int degrees);
    int Sharpen(unsigned percent);
    int DrawText(LPCSTR text, LPCSTR face, int height, int x, int y, COLORREF colour);
    int Fill(COLORREF colour);
    // The extra argument is a palette realised before drawing, or null.
    int Draw(CDC* dc, POINT at, HPALETTE extra);
    int StretchDraw(CDC* dc, RECT target);
    int FromHBITMAP(HBITMAP bitmap);
    int CreateDimmed(const BYTE* source, int width, int height, int r, int g, int b);

protected:
    // Sets the calling thread's JPEG decoding scale for a file of fullWidth x
    // fullHeight from the requested decode size.
    void SetJpegScale(int fullWidth, int fullHeight) const;
    // The source resolution of the file just read, by type.
    void ReadResolution(const imagekit::Source& source, ImageFileType type, int page);

private:
    int ReadByType(const imagekit::Source& source, ImageFileType type, int page, imagekit::KitImage& image);
    void TakeKitImage(const imagekit::KitImage& image);
    // Resizes rows so that pixels of a TIFF with unequal resolutions become square.
    void MakePixelsSquare();
    imagekit::ImageView View() const;
    void CopyPaletteAndResolution(const CRasterImage& other);
    void CopySourceResolution(const CRasterImage& other);

    int m_requestedWidth = 0;
    int m_requestedHeight = 0;
    int m_fullJpegWidth = 0;
    int m_fullJpegHeight = 0;
    double m_sourceXResolution = 0.0;
    double m_sourceYResolution = 0.0;
    int m_sourceResolutionUnit = 0;
    UINT m_width = 0;
    UINT m_height = 0;
    UINT m_bitsPerPixel = 0;
    UINT m_paletteCount = 0;
    RGBQUAD m_palette[256] = {};
    BYTE m_kitOwned = 0;
    BYTE* m_ownPixels = nullptr;
    BYTE* m_kitPixels = nullptr;
    int m_wbmpThreshold = 128;
    BYTE m_jpegProgressive = 0;
    double m_writerXResolution = 300.0;
    double m_writerYResolution = 300.0;
    int m_writerResolutionUnit = 1;
    int m_tiffCompression = 1;
    int m_jpegQuality = 92;
};
