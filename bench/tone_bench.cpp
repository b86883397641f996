// Times the tone engine's reference and production engines on the full-size
// 5640 x 3172 Elephants photo (default settings, then with halo suppression)
// and at the 960 x 540 drag-preview size, and prints the figures.
//
//     nice build/bench/tone_bench.exe [Linux path of a photo]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Dib32.h"
#include "RasterImage.h"
#include "ToneProcessor.h"
#include "bench_support.h"

namespace {

struct Settings {
    const char* name;
    float halo;  // before scaling, as the slider sets it
};

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The document's tone set-up with default settings (tone mode 0) at a scale.
void Apply(CToneProcessor& p, const Settings& s, double scale, float strength = 0.4f)
{
    p.SetPolarizer(0.0f);
    p.SetEqualization(6.0, 0.0, 0.3);
    p.SetMode(0);
    p.SetChannelBlur(0.0f);
    p.SetRadius(static_cast<float>(10.0 * scale * 4.5));
    p.SetStrength(strength);
    p.SetHaloSuppression(static_cast<float>(s.halo * scale * 4.5));
    p.SetAdjustments(0.0f, 1.1f, 1.0f);
    p.SetRecovery(0.0f, 0.0f);
}

// One export-style run: source in, run, result out. Returns seconds.
double TimeRun(const CToneEngine& engine, const CDib32& source, const Settings& s, double scale,
               std::vector<unsigned char>& result)
{
    CToneProcessor processor;
    processor.SetEngine(engine);
    const auto start = std::chrono::steady_clock::now();
    processor.SetSourceDIB(source.GetBits(), source.GetWidth(), source.GetHeight());
    Apply(processor, s, scale);
    processor.Run();
    result.assign(std::size_t(source.GetWidth()) * source.GetHeight() * 4, 0);
    processor.GetResultDIB(result.data(), source.GetWidth(), source.GetHeight());
    return Seconds(std::chrono::steady_clock::now() - start);
}

void CompareFull(const CDib32& photo, const Settings& s)
{
    std::vector<unsigned char> expected, actual;
    const double reference = TimeRun(CToneEngine::Reference(), photo, s, 1.0, expected);
    double production = 1e9;
    for (int i = 0; i < 3; ++i)
        production = (std::min)(production, TimeRun(CToneEngine::Production(), photo, s, 1.0, actual));
    std::printf("%-28s reference %7.3f s   production %6.3f s   ratio %5.1fx   %s\n", s.name,
                reference, production, reference / production,
                expected == actual ? "identical" : "DIFFERENT");
}

// A slider dragged over the preview: every run changes the strength, so the
// envelopes are rebuilt each time, as they are while dragging most sliders.
void DragPreview(const CDib32& preview, const Settings& s, double scale)
{
    // The production engine on one thread too: how far the threads scale.
    for (const CToneEngine& engine :
         {CToneEngine::Reference(), CToneEngine::Production(1), CToneEngine::Production()}) {
        CToneProcessor processor;
        processor.SetEngine(engine);
        processor.SetSourceDIB(preview.GetBits(), preview.GetWidth(), preview.GetHeight());
        std::vector<unsigned char> out(std::size_t(preview.GetWidth()) * preview.GetHeight() * 4);
        std::vector<double> times;
        for (int i = 0; i < 21; ++i) {
            const auto start = std::chrono::steady_clock::now();
            Apply(processor, s, scale, 0.3f + 0.01f * i);
            processor.Run();
            processor.GetResultDIB(out.data(), preview.GetWidth(), preview.GetHeight());
            times.push_back(Seconds(std::chrono::steady_clock::now() - start));
        }
        std::sort(times.begin(), times.end());
        std::printf("%-28s %-38s median %6.2f ms   worst %6.2f ms\n", s.name,
                    engine.Describe().c_str(), times[times.size() / 2] * 1e3,
                    times.back() * 1e3);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : kElephants;
    CDib32 photo;
    {
        CRasterImage loaded;
        const std::string dosPath = DosName(path);
        if (dosPath.empty() || loaded.Load(dosPath.c_str()) != ImageOk) {
            std::fprintf(stderr, "cannot load %s\n", path);
            return 1;
        }
        photo.FromRGB(loaded.GetPixels(), int(loaded.GetWidth()), int(loaded.GetHeight()));
    }

    std::printf("cores: %u   production engine: %s\n", std::thread::hardware_concurrency(),
                CToneEngine::Production().Describe().c_str());
    std::printf("full photo %dx%d (scale 1)\n", photo.GetWidth(), photo.GetHeight());
    const Settings defaults{"defaults", 0.0f};
    const Settings halo{"halo suppression 2", 2.0f};
    CompareFull(photo, defaults);
    CompareFull(photo, halo);

    CDib32 preview;
    preview.ResizeFrom(photo, 960, 540);
    const double scale = 960.0 / photo.GetWidth();
    std::printf("drag preview %dx%d (scale %.3f), 21 runs each changing the strength\n",
                preview.GetWidth(), preview.GetHeight(), scale);
    DragPreview(preview, defaults, scale);
    DragPreview(preview, halo, scale);
    return 0;
}
