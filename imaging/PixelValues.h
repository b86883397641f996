// Conversions of single values between bytes and the tone engine's floats,
// and the luminance weights. Every path that converts pixels goes through
// these, so all of them produce the same bits.
#pragma once

// byte x 0.00392156862745098 (the double nearest 1/255), multiplied rather
// than divided: 255 gives 1.0 and 0 gives 0.0.
inline float ByteToFloat(unsigned char value)
{
    return static_cast<float>(value * 0.00392156862745098);
}

// value x 255, truncated toward zero (0.999 gives 254); above 255 or not a
// number gives 255, below 0 gives 0.
inline unsigned char FloatToByte(float value)
{
    double v = value * 255.0;
    if (!(v <= 255.0))
        return 255;
    if (v < 0.0)
        return 0;
    return static_cast<unsigned char>(v);
}

// 0.299 R + 0.587 G + 0.114 B with single-precision weights and arithmetic.
inline float Luminance(float r, float g, float b)
{
    return 0.299f * r + 0.587f * g + 0.114f * b;
}
