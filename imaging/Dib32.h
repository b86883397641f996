// A bottom-up 32-bit device-independent bitmap that GDI draws directly:
// pixels blue, green, red and a fourth byte that every writer here sets to 0,
// the first stored row being the bottom row of the picture. The header comes
// from the C allocator, the pixels from the pixel memory (PixelMemory.h).
#pragma once

#include <windows.h>

class CDC;

class CDib32 {
public:
    CDib32() = default;
    CDib32(const CDib32&) = delete;
    CDib32& operator=(const CDib32&) = delete;
    virtual ~CDib32();

    // width x height pixels, all bytes 0. Keeps both allocations when the
    // size is unchanged; a side of 0 or less leaves the bitmap empty. Raises
    // the framework's memory exception when an allocation fails.
    void Create(int width, int height);
    void Free();
    void Clear();
    // A copy of a valid source; an invalid source changes nothing.
    void CopyFrom(const CDib32& source);
    bool IsValid() const { return m_bits && m_width > 0 && m_height > 0; }

    BYTE* GetBits() { return m_bits; }
    const BYTE* GetBits() const { return m_bits; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const BITMAPINFOHEADER* GetHeader() const { return m_header; }

    // Unscaled, upper-left corner at (x, y).
    void Draw(CDC* dc, int x, int y) const;
    // Smoothed (HALFTONE) into the rectangle x, y, width, height.
    void StretchDraw(CDC* dc, int x, int y, int width, int height) const;
    // Unsmoothed (COLORONCOLOR) into left, top, right, bottom.
    void StretchDrawFast(HDC dc, int left, int top, int right, int bottom) const;

    // From top-down red, green, blue rows of width x 3 bytes; bands of rows
    // are converted on the production tone engine's team.
    void FromRGB(const BYTE* rgb, int width, int height);
    // Into top-down red, green, blue rows; width and height must be the
    // bitmap's own, otherwise nothing is written.
    void ToRGB(BYTE* out, int width, int height) const;

    // Keeps the pixels of left..right-1 and, counted in stored order from the
    // bottom row, top..bottom-1; parts outside the bitmap become 0.
    void Crop(int left, int top, int right, int bottom);
    // This bitmap becomes source resampled to width x height; nothing
    // happens for an invalid source, a side of 0 or the source's own size.
    void ResizeFrom(const CDib32& source, int width, int height);
    // Scales source keeping its aspect ratio to cover width x height, then
    // keeps the left columns and the bottom rows of that size.
    void ResizeToCover(const CDib32& source, int width, int height);
    // This bitmap becomes the part of source from column left and row top
    // (counted from the top of the picture), partWidth x partHeight pixels,
    // resampled to width x height by the 24-bit rule (CResampler): each
    // colour byte is what CResampler::Resize gives for a red, green, blue
    // copy of the part, and the fourth bytes of a source whose fourth bytes
    // are 0 stay 0. Bands of rows run on the production tone engine's team.
    // Nothing happens unless the part lies inside source and every side is
    // positive.
    void ResampleRegionFrom(const CDib32& source, int left, int top, int partWidth,
                            int partHeight, int width, int height);

private:
    // width x height pixels whose bytes the caller then writes, all of
    // them: reused memory keeps its old bytes, fresh memory comes as 0.
    void Allocate(int width, int height);
    // Resamples source into this bitmap at width x height.
    void ResampleFrom(const CDib32& source, int width, int height);

    BITMAPINFOHEADER* m_header = nullptr;
    BYTE* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_bitsPerPixel = 32;
};
