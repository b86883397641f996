// Makes the pictures the program shows, at build time, into the folder named
// on the command line:
//   splash.bmp  the splash picture, 519 x 352 in 256 colours: a mountain lake
//               at sunset, drawn here as a high-contrast scene and given the
//               program's own look by its tone engine, with the program's name
//   hand.cur    the hand cursor of the view and the item list, 32 x 32
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "RasterImage.h"
#include "ToneProcessor.h"
#include "ToneSetup.h"

namespace {

const int kSplashWidth = 519;
const int kSplashHeight = 352;

struct Colour {
    float r, g, b;
};

Colour Mix(Colour a, Colour b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

float Smooth(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Value noise from an integer hash: the same picture on every build.
float Hash(int x, int y, int seed)
{
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + unsigned(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float Noise(float x, float y, int seed)
{
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const float fx = Smooth(x - xi), fy = Smooth(y - yi);
    const float top = Hash(xi, yi, seed) + (Hash(xi + 1, yi, seed) - Hash(xi, yi, seed)) * fx;
    const float bottom =
        Hash(xi, yi + 1, seed) + (Hash(xi + 1, yi + 1, seed) - Hash(xi, yi + 1, seed)) * fx;
    return top + (bottom - top) * fy;
}

float Fractal(float x, float y, int seed, int octaves)
{
    float sum = 0, amplitude = 0.5f;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * Noise(x, y, seed + i);
        x *= 2.03f;
        y *= 2.03f;
        amplitude *= 0.5f;
    }
    return sum;
}

const float kHorizon = 0.70f;
const float kSunX = 0.70f, kSunY = 0.47f;

// The sky with the sun and its clouds at (x, y), both 0..1 over the picture.
Colour Sky(float x, float y)
{
    const Colour zenith = {0.10f, 0.16f, 0.38f};
    const Colour middle = {0.55f, 0.42f, 0.55f};
    const Colour glow = {1.00f, 0.62f, 0.28f};
    const float t = std::clamp(y / kHorizon, 0.0f, 1.0f);
    Colour c = t < 0.55f ? Mix(zenith, middle, Smooth(t / 0.55f))
                         : Mix(middle, glow, Smooth((t - 0.55f) / 0.45f));
    const float dx = (x - kSunX) * 1.47f, dy = y - kSunY;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float halo = std::exp(-distance * 9.0f);
    c = Mix(c, {1.0f, 0.86f, 0.60f}, std::min(1.0f, halo * 1.2f));
    if (distance < 0.045f)
        c = {1.0f, 0.97f, 0.88f};
    const float cloud = Smooth((Fractal(x * 6, y * 18, 11, 5) - 0.48f) * 4.0f) *
                        Smooth((kHorizon - 0.05f - y) * 6.0f);
    const Colour lit = Mix({0.30f, 0.20f, 0.32f}, {1.0f, 0.70f, 0.45f}, halo * 2.5f + 0.15f);
    return Mix(c, lit, cloud * 0.85f);
}

// The top of ridge k (0 far, 2 near) at x, as a fraction of the height.
float Ridge(int k, float x)
{
    const float base[] = {0.50f, 0.57f, 0.64f};
    const float height[] = {0.16f, 0.14f, 0.10f};
    const float scale[] = {3.0f, 4.5f, 7.0f};
    return base[k] - height[k] * Fractal(x * scale[k], 0.5f * k, 40 + 7 * k, 6) +
           0.05f * k * std::sin(x * 3.1f + k);
}

// The land, or the sky behind it, at (x, y) above the water line.
Colour Land(float x, float y)
{
    const Colour ridges[] = {{0.42f, 0.34f, 0.48f}, {0.22f, 0.18f, 0.30f}, {0.06f, 0.07f, 0.10f}};
    Colour c = Sky(x, y);
    for (int k = 0; k < 3; ++k) {
        const float top = Ridge(k, x);
        if (y < top)
            continue;
        // Snow and rock on the far ridges catch the low sun on their left.
        const float shade = Fractal(x * 40, y * 40, 90 + k, 3);
        Colour ridge = Mix(ridges[k], Sky(x, kHorizon), 0.25f * (2 - k));
        if (k == 0 && y - top < 0.03f)
            ridge = Mix(ridge, {0.95f, 0.78f, 0.70f}, 0.6f * (1 - (y - top) / 0.03f));
        c = Mix(ridge, {ridge.r * 0.6f, ridge.g * 0.6f, ridge.b * 0.7f}, shade);
    }
    return c;
}

Colour Scene(float x, float y)
{
    if (y < kHorizon)
        return Land(x, y);
    // Water: the land mirrored at the water line, rippled and darkened.
    const float depth = y - kHorizon;
    const float ripple = (Noise(x * 90, depth * 260, 7) - 0.5f) * 0.012f * (1 + depth * 8);
    const float mirrored = kHorizon - depth * 1.05f + ripple;
    Colour c = Land(std::clamp(x + ripple * 0.6f, 0.0f, 1.0f), std::max(mirrored, 0.0f));
    const float darken = 0.55f - 0.25f * Smooth(depth / 0.3f);
    c = {c.r * darken, c.g * darken, c.b * (darken + 0.05f)};
    // The sun's path on the water.
    const float path = std::exp(-std::fabs(x - kSunX) * 40.0f) *
                       Smooth((Noise(x * 200, depth * 120, 3) - 0.35f) * 3.0f);
    return Mix(c, {1.0f, 0.80f, 0.50f}, path * 0.8f);
}

// The program's name in a block letter face, 5 x 7 cells a letter.
const char* Glyph(char letter)
{
    switch (letter) {
    case 'V': return "#...##...##...#.#.#..#.#...#....#..";
    case 'E': return "######....#....####.#....#....#####";
    case 'L': return "#....#....#....#....#....#....#####";
    case 'T': return "#####..#....#....#....#....#....#..";
    case 'R': return "####.#...##...#####.#.#..#..#.#...#";
    case 'A': return ".###.#...##...#######...##...##...#";
    case 'N': return "#...###..##.#.##..###...##...##...#";
    default: return "...................................";
    }
}

void PutBlock(std::vector<BYTE>& rgb, int x0, int y0, int size, Colour top, Colour bottom, int row)
{
    for (int y = y0; y < y0 + size; ++y) {
        const Colour c = Mix(top, bottom, (row * size + (y - y0)) / (7.0f * size));
        for (int x = x0; x < x0 + size; ++x) {
            if (x < 0 || y < 0 || x >= kSplashWidth || y >= kSplashHeight)
                continue;
            BYTE* p = &rgb[(size_t(y) * kSplashWidth + x) * 3];
            p[0] = BYTE(c.r * 255), p[1] = BYTE(c.g * 255), p[2] = BYTE(c.b * 255);
        }
    }
}

void DrawName(std::vector<BYTE>& rgb, const char* name, int x, int y, int cell)
{
    for (int pass = 0; pass < 2; ++pass) {
        // A shadow first, then the letters in a light gradient.
        const int shift = pass == 0 ? cell / 2 : 0;
        const Colour top = pass == 0 ? Colour{0.05f, 0.05f, 0.08f} : Colour{1.0f, 0.98f, 0.92f};
        const Colour bottom = pass == 0 ? top : Colour{0.98f, 0.74f, 0.45f};
        int left = x;
        for (const char* letter = name; *letter; ++letter, left += 6 * cell) {
            const char* glyph = Glyph(*letter);
            for (int row = 0; row < 7; ++row)
                for (int column = 0; column < 5; ++column)
                    if (glyph[row * 5 + column] == '#')
                        PutBlock(rgb, left + column * cell + shift, y + row * cell + shift, cell,
                                 top, bottom, row);
        }
    }
}

template <typename T>
void Put(std::vector<BYTE>& out, T value)
{
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

bool WriteFile(const std::string& path, const std::vector<BYTE>& bytes)
{
    HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok = ::WriteFile(out, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(out);
    return ok && written == bytes.size();
}

// An 8-bit image as a bitmap file with its 256-colour palette.
std::vector<BYTE> PaletteBitmapFile(const CRasterImage& image)
{
    const int width = int(image.GetWidth()), height = int(image.GetHeight());
    const int stride = (width + 3) & ~3;
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biSizeImage = DWORD(stride * height);
    header.biClrUsed = 256;
    const DWORD offset = DWORD(sizeof(BITMAPFILEHEADER) + sizeof header + 256 * sizeof(RGBQUAD));
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    file.bfSize = offset + header.biSizeImage;
    file.bfOffBits = offset;

    std::vector<BYTE> bytes;
    Put(bytes, file);
    Put(bytes, header);
    const RGBQUAD* palette = image.GetPalette();
    for (int i = 0; i < 256; ++i)
        Put(bytes, palette[i]);
    // Rows bottom first, each padded to four bytes.
    for (int y = height - 1; y >= 0; --y) {
        const BYTE* row = image.GetPixels() + size_t(y) * width;
        bytes.insert(bytes.end(), row, row + width);
        bytes.insert(bytes.end(), size_t(stride - width), 0);
    }
    return bytes;
}

bool MakeSplash(const std::string& path)
{
    CRasterImage image;
    if (image.Create(kSplashWidth, kSplashHeight, 24) != ImageOk)
        return false;
    std::vector<BYTE> rgb(size_t(kSplashWidth) * kSplashHeight * 3);
    for (int y = 0; y < kSplashHeight; ++y) {
        for (int x = 0; x < kSplashWidth; ++x) {
            const Colour c = Scene((x + 0.5f) / kSplashWidth, (y + 0.5f) / kSplashHeight);
            BYTE* p = &rgb[(size_t(y) * kSplashWidth + x) * 3];
            p[0] = BYTE(std::clamp(c.r, 0.0f, 1.0f) * 255);
            p[1] = BYTE(std::clamp(c.g, 0.0f, 1.0f) * 255);
            p[2] = BYTE(std::clamp(c.b, 0.0f, 1.0f) * 255);
        }
    }
    // The program's own look: the tone engine as the adjust pane would run
    // it in the "Обычный+" mode.
    ToneSettings settings;
    settings.toneMode = ToneModeNormalPlus;
    settings.strength = 0.5f;
    settings.radius = 20.0f;
    settings.colour = 1.0f;
    CToneProcessor processor;
    processor.SetSourceRGB(rgb.data(), kSplashWidth, kSplashHeight);
    RunToneSetup(processor, settings, DeriveToneRun(settings, 1.0), nullptr, nullptr);
    processor.GetResultRGB(rgb.data(), kSplashWidth, kSplashHeight);

    DrawName(rgb, "VELTRANE", 28, 26, 6);
    std::copy(rgb.begin(), rgb.end(), image.GetPixels());
    // In 256 colours by the program's own quantiser.
    if (image.Quantize() != ImageOk)
        return false;
    return WriteFile(path, PaletteBitmapFile(image));
}

// The open hand: '#' black, '.' white, ' ' transparent; the hot spot is
// the palm's middle.
const char* const kHand[] = {
    "       ##       ",
    "   ## #..###    ",
    "  #..##..#..#   ",
    "  #..##..#..# # ",
    "   #..#..#..##.#",
    "   #..#..#..#..#",
    " ## #.......#..#",
    "#..##..........#",
    "#...#.........# ",
    " #............# ",
    "  #...........# ",
    "  #..........#  ",
    "   #.........#  ",
    "    #.......#   ",
    "     #......#   ",
    "     #......#   ",
};
const int kHotX = 8, kHotY = 8;

bool MakeHandCursor(const std::string& path)
{
    const int size = 32, rowBytes = 4;
    std::vector<BYTE> xorMask(size * rowBytes, 0), andMask(size * rowBytes, 0xFF);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const char c = kHand[y][x];
            if (c == ' ')
                continue;
            const int row = size - 1 - y;  // masks are stored bottom row first
            andMask[row * rowBytes + x / 8] &= BYTE(~(0x80 >> (x % 8)));
            if (c == '.')
                xorMask[row * rowBytes + x / 8] |= BYTE(0x80 >> (x % 8));
        }
    }
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = size;
    header.biHeight = size * 2;
    header.biPlanes = 1;
    header.biBitCount = 1;
    header.biSizeImage = DWORD(xorMask.size() + andMask.size());
    const RGBQUAD palette[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    const DWORD imageBytes = DWORD(sizeof header + sizeof palette + header.biSizeImage);

    std::vector<BYTE> file;
    Put<WORD>(file, 0);  // reserved
    Put<WORD>(file, 2);  // a cursor file
    Put<WORD>(file, 1);  // one image
    Put<BYTE>(file, BYTE(size));
    Put<BYTE>(file, BYTE(size));
    Put<BYTE>(file, 0);
    Put<BYTE>(file, 0);
    Put<WORD>(file, kHotX);
    Put<WORD>(file, kHotY);
    Put<DWORD>(file, imageBytes);
    Put<DWORD>(file, DWORD(file.size() + sizeof(DWORD)));
    Put(file, header);
    Put(file, palette);
    file.insert(file.end(), xorMask.begin(), xorMask.end());
    file.insert(file.end(), andMask.begin(), andMask.end());

    return WriteFile(path, file);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: make_pictures <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!MakeSplash(folder + "\\splash.bmp")) {
        fprintf(stderr, "make_pictures: the splash picture could not be made\n");
        return 1;
    }
    if (!MakeHandCursor(folder + "\\hand.cur")) {
        fprintf(stderr, "make_pictures: the hand cursor could not be written\n");
        return 1;
    }
    return 0;
}
