#include "tone_fixtures.h"

#include <cmath>
#include <stdexcept>

#include "RasterImage.h"
#include "Resampler.h"
#include "test_paths.h"

namespace tone_test {

Picture Synthetic(int width, int height, unsigned seed)
{
    Picture p{width, height, Bytes(std::size_t(width) * height * 3)};
    unsigned state = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            const int noise = int(state >> 27) - 16;
            const bool disc = (x - width / 3) * (x - width / 3) + (y - height / 2) * (y - height / 2) <
                              (height / 4) * (height / 4);
            const bool bar = (x / 7 + y / 11) % 5 == 0;
            unsigned char* px = &p.rgb[(std::size_t(y) * width + x) * 3];
            const int values[3] = {x * 255 / std::max(1, width - 1) + noise,
                                   y * 255 / std::max(1, height - 1) + (disc ? 90 : -40),
                                   (bar ? 230 : 25) + noise + (disc ? -20 : 0)};
            for (int c = 0; c < 3; ++c)
                px[c] = static_cast<unsigned char>(std::min(255, std::max(0, values[c])));
        }
    }
    return p;
}

Picture Flat(int width, int height, unsigned char r, unsigned char g, unsigned char b)
{
    Picture p{width, height, Bytes(std::size_t(width) * height * 3)};
    for (std::size_t i = 0; i < p.rgb.size(); i += 3) {
        p.rgb[i] = r;
        p.rgb[i + 1] = g;
        p.rgb[i + 2] = b;
    }
    return p;
}

Picture Photo(const std::string& relative, int width)
{
    CRasterImage loaded;
    if (loaded.Load(vt_test::MatePhoto(relative).c_str()) != ImageOk)
        throw std::runtime_error("cannot load " + relative);
    const int loadedWidth = int(loaded.GetWidth());
    const int loadedHeight = int(loaded.GetHeight());
    const BYTE* rgb = loaded.GetPixels();
    if (width <= 0 || width == loadedWidth)
        return Picture{loadedWidth, loadedHeight,
                       Bytes(rgb, rgb + std::size_t(loadedWidth) * loadedHeight * 3)};
    Picture p;
    p.width = width;
    p.height = static_cast<int>(std::lround(double(loadedHeight) * width / loadedWidth));
    p.rgb.resize(std::size_t(p.width) * p.height * 3);
    CResampler().Resize(rgb, loadedWidth, loadedHeight, p.rgb.data(), p.width, p.height);
    return p;
}

void Apply(CToneProcessor& processor, const ToneSettings& s, double scale)
{
    int engineMode = s.toneMode == 1 || s.toneMode == 2 ? 1 : 0;
    double amount = s.toneMode == 2 ? s.dynamicRange : 0.0;
    float strengthAddition = s.toneMode == 3 ? 0.5f : 0.0f;
    processor.SetPolarizer(s.polariser);
    processor.SetEqualization(6.0, amount, 0.3);
    processor.SetMode(engineMode);
    processor.SetChannelBlur(s.channelBlur);
    processor.SetRadius(static_cast<float>(s.radius * scale * 4.5));
    processor.SetStrength(s.strength + strengthAddition);
    processor.SetHaloSuppression(static_cast<float>(s.halo * scale * 4.5));
    processor.SetAdjustments(s.contrast, s.colour, s.exposure);
    processor.SetRecovery(s.shadow, s.highlight);
}

std::vector<ToneSettings> SettingsTable()
{
    std::vector<ToneSettings> table;
    ToneSettings s;
    s.name = "mode0_defaults";
    table.push_back(s);
    s.name = "mode0_halo";
    s.halo = 2.0f;
    table.push_back(s);
    s = ToneSettings();
    s.name = "mode1_blur_halo_recovery";
    s.toneMode = 1;
    s.channelBlur = 20.0f;
    s.halo = 1.0f;
    s.shadow = 0.3f;
    s.highlight = 0.2f;
    table.push_back(s);
    s = ToneSettings();
    s.name = "mode2_equalised";
    s.toneMode = 2;
    s.dynamicRange = 0.8f;
    s.contrast = 0.6f;
    s.colour = 0.7f;
    table.push_back(s);
    s.name = "mode2_equalised_halo";
    s.halo = 3.0f;
    s.exposure = 1.4f;
    table.push_back(s);
    s = ToneSettings();
    s.name = "mode3_everything";
    s.toneMode = 3;
    s.strength = 0.3f;
    s.halo = 5.0f;
    s.shadow = 0.5f;
    s.highlight = 0.5f;
    s.contrast = 1.0f;
    s.colour = 1.8f;
    s.radius = 25.0f;
    s.exposure = 0.6f;
    s.polariser = 0.7f;
    table.push_back(s);
    return table;
}

}  // namespace tone_test
