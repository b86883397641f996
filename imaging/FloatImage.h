// An interleaved image of 32-bit floats with one channel (a map: luminance,
// envelope, edge weight) or three (red, green, blue), rows from the top down,
// values nominally 0 to 1. The tone engine's working image.
#pragma once

#include <cstddef>

class CFloatImage {
public:
    CFloatImage() = default;
    CFloatImage(const CFloatImage&) = delete;
    CFloatImage& operator=(const CFloatImage&) = delete;
    virtual ~CFloatImage();

    // 3 channels from top-down red, green, blue rows of width x 3 bytes.
    void FromRGB(const unsigned char* rgb, int width, int height);
    // The same for rows first..end-1 only, into an image already sized
    // (SetSize) for the whole picture; bands of rows may be converted at the
    // same time.
    void FromRGBRows(const unsigned char* rgb, int first, int end);
    // 3 channels from bottom-up 32-bit pixels (blue, green, red, unused).
    void FromDIB(const unsigned char* bits, int width, int height);
    // The same for rows first..end-1 only, into an image already sized
    // (SetSize) for the whole bitmap; bands of rows may be converted at the
    // same time.
    void FromDIBRows(const unsigned char* bits, int first, int end);
    // Sizes the image (reusing the buffer when it holds as many values) and
    // zeroes it.
    void Allocate(int width, int height, int channels);
    // Sizes the image like Allocate but leaves the values undefined, for a
    // caller that writes every value next.
    void SetSize(int width, int height, int channels);
    void Free();
    bool IsEmpty() const { return m_data == nullptr; }
    void CopyFrom(const CFloatImage& source);

    // Top-down red, green, blue bytes; a 1-channel image gives grey. Writes
    // nothing unless width and height are the image's.
    void ToRGB(unsigned char* out, int width, int height) const;
    // Bottom-up 32-bit pixels; the fourth byte of each is left as it was.
    void ToDIB(unsigned char* out, int width, int height) const;
    // The same for rows first..end-1 of the image only, into a buffer of the
    // whole image; the caller has checked the size. Separate bands of rows
    // may be converted at the same time.
    void ToRGBRows(unsigned char* out, int first, int end) const;
    void ToDIBRows(unsigned char* out, int first, int end) const;

    // 1 channel of 0.299 R + 0.587 G + 0.114 B of a 3-channel image; freed
    // and reallocated every time. Anything but 3 channels is refused.
    void MakeLuminance(const CFloatImage& rgb);
    // The same into a buffer reused when the size matches; a 1-channel rgb
    // leaves this image as it was.
    void MakeLuminanceOnce(const CFloatImage& rgb);
    // Rows first..end-1 of the luminance of rgb, into this 1-channel image
    // already of rgb's size.
    void LuminanceRows(const CFloatImage& rgb, int first, int end);

    std::size_t GetValueCount() const;
    // this += other, when width, height and channels agree.
    void Add(const CFloatImage& other);
    void Scale(float factor);
    // Every value v becomes x - v.
    void SubtractFrom(float x);
    // Values below low (or not numbers) become low, then above high become high.
    void Clamp(float low, float high);
    // With a 3-channel image of the same size: the smaller (larger) of each
    // value and that image's channel c. MaxWithChannel needs 1 channel here.
    void MinWithChannel(const CFloatImage& rgb, int channel);
    void MaxWithChannel(const CFloatImage& rgb, int channel);
    // 1 channel copied out of a 3-channel image.
    void ExtractChannel(const CFloatImage& rgb, int channel);

    float* GetData() { return m_data; }
    const float* GetData() const { return m_data; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetChannels() const { return m_channels; }

private:
    bool HasSize(int width, int height, int channels) const;
    bool SameSize(const CFloatImage& other) const;
    // This is a 1-channel map of rgb's size and rgb has a channel `channel`.
    bool PairsWithChannel(const CFloatImage& rgb, int channel) const;

    float* m_data = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_channels = 3;
};
