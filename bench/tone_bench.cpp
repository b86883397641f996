// Times the tone engine's reference and production engines and prints the
// figures:
//   - at full size, on the 5640 x 3172 Elephants photo in every tone mode
//     (and mode 0 with halo suppression), then on full-size photos of other
//     kinds in every tone mode; the production time is the median of three
//     export-style runs, each on a fresh processor; the processor time of
//     the production run (all its threads) beside the reference's says how
//     much work each does, which on a busy machine the times cannot;
//   - the minor page faults of a repeated run on one processor (the
//     envelopes rebuilt) against the pages its images span;
//   - the drag preview at 960 x 540: 21 runs on one processor, each
//     changing the strength, with the reference, the production engine on
//     one thread and on every core.
// Settings go through the document's tone set-up, as the program does it.
//
//     nice build/bench/tone_bench.exe [--drag] [Linux paths of photos]
//
// --drag times the drag preview alone.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Dib32.h"
#include "RasterImage.h"
#include "ToneProcessor.h"
#include "ToneSetup.h"
#include "bench_native.h"
#include "bench_support.h"

namespace {

struct Case {
    const char* name;
    ToneSettings settings;
};

std::vector<Case> ToneModes(bool withHalo)
{
    std::vector<Case> cases;
    ToneSettings s;
    s.toneMode = ToneModeNormal;
    cases.push_back({"mode 0 (defaults)", s});
    if (withHalo) {
        s.haloSuppression = 2.0f;
        cases.push_back({"mode 0, halo suppression 2", s});
        s.haloSuppression = 0.0f;
    }
    s.toneMode = ToneModeNormalPlus;
    cases.push_back({"mode 1", s});
    s.toneMode = ToneModeDynamic;
    cases.push_back({"mode 2 (equalisation)", s});
    s.toneMode = ToneModeExtreme;
    cases.push_back({"mode 3", s});
    return cases;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// One export-style run: source in, run, result out. Returns seconds.
double TimeRun(const CToneEngine& engine, const CDib32& source, const ToneSettings& s,
               std::vector<unsigned char>& result)
{
    CToneProcessor processor;
    processor.SetEngine(engine);
    const auto start = std::chrono::steady_clock::now();
    processor.SetSourceDIB(source.GetBits(), source.GetWidth(), source.GetHeight());
    RunToneSetup(processor, s, DeriveToneRun(s, 1.0), nullptr, nullptr);
    result.resize(std::size_t(source.GetWidth()) * source.GetHeight() * 4);
    processor.GetResultDIB(result.data(), source.GetWidth(), source.GetHeight());
    return Seconds(std::chrono::steady_clock::now() - start);
}

void CompareFull(const CDib32& photo, const Case& c)
{
    std::vector<unsigned char> expected, actual;
    double processor = ProcessorSeconds();
    const double reference = TimeRun(CToneEngine::Reference(), photo, c.settings, expected);
    const double referenceWork = ProcessorSeconds() - processor;
    std::vector<double> production;
    bool identical = true;
    processor = ProcessorSeconds();
    for (int i = 0; i < 3; ++i) {
        production.push_back(TimeRun(CToneEngine::Production(), photo, c.settings, actual));
        identical = identical && actual == expected;
    }
    const double productionWork = (ProcessorSeconds() - processor) / 3;
    std::sort(production.begin(), production.end());
    std::printf("  %-28s reference %7.3f s   production %6.3f s   ratio %5.1fx   %s"
                "   (processor time %.2f s against %.2f s)\n",
                c.name, reference, production[1], reference / production[1],
                identical ? "identical" : "DIFFERENT", productionWork, referenceWork);
    std::fflush(stdout);
}

// A processor run once, then again with another strength (the envelopes
// are rebuilt): the page faults of the second run against its images.
void RepeatedRunFaults(const CDib32& photo, const Case& c)
{
    CToneProcessor processor;
    processor.SetSourceDIB(photo.GetBits(), photo.GetWidth(), photo.GetHeight());
    ToneSettings s = c.settings;
    RunToneSetup(processor, s, DeriveToneRun(s, 1.0), nullptr, nullptr);
    s.strength += 0.1f;
    const long before = MinorPageFaults();
    RunToneSetup(processor, s, DeriveToneRun(s, 1.0), nullptr, nullptr);
    const long faults = MinorPageFaults() - before;
    const double pages = processor.GetImageBytes() / 4096.0;
    std::printf("  %-28s repeated run: %ld minor page faults, %.0f pages of images (%.2f%%)\n",
                c.name, faults, pages, 100.0 * faults / pages);
}

// A slider dragged over the preview: every run changes the strength, so the
// envelopes are rebuilt each time, as they are while dragging most sliders.
void DragPreview(const CDib32& preview, const Case& c, double scale)
{
    double oneThread = 0.0;
    for (const CToneEngine& engine :
         {CToneEngine::Reference(), CToneEngine::Production(1), CToneEngine::Production()}) {
        CToneProcessor processor;
        processor.SetEngine(engine);
        processor.SetSourceDIB(preview.GetBits(), preview.GetWidth(), preview.GetHeight());
        std::vector<unsigned char> out(std::size_t(preview.GetWidth()) * preview.GetHeight() * 4);
        std::vector<double> times;
        ToneSettings s = c.settings;
        for (int i = 0; i < 21; ++i) {
            s.strength = 0.3f + 0.01f * i;
            const auto start = std::chrono::steady_clock::now();
            RunToneSetup(processor, s, DeriveToneRun(s, scale), nullptr, nullptr);
            processor.GetResultDIB(out.data(), preview.GetWidth(), preview.GetHeight());
            times.push_back(Seconds(std::chrono::steady_clock::now() - start));
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2] * 1e3;
        std::printf("  %-28s %-38s median %6.2f ms   worst %6.2f ms", c.name,
                    engine.Describe().c_str(), median, times.back() * 1e3);
        if (!engine.IsReference() && engine.GetThreads() == 1)
            oneThread = median;
        else if (!engine.IsReference())
            std::printf("   %.1fx one thread", oneThread / median);
        std::printf("\n");
    }
}

bool LoadPhoto(const char* path, CDib32& photo)
{
    CRasterImage loaded;
    const std::string dosPath = DosName(path);
    if (dosPath.empty() || loaded.Load(dosPath.c_str()) != ImageOk) {
        std::fprintf(stderr, "cannot load %s\n", path);
        return false;
    }
    photo.FromRGB(loaded.GetPixels(), int(loaded.GetWidth()), int(loaded.GetHeight()));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<const char*> paths(argv + 1, argv + argc);
    const bool dragOnly = !paths.empty() && std::string(paths[0]) == "--drag";
    if (dragOnly)
        paths.erase(paths.begin());
    if (paths.empty())
        paths = {kElephants, "/usr/share/backgrounds/mate/nature/Wood.jpg",
                 "/usr/share/backgrounds/mate/nature/TwoWings.jpg"};
    std::printf("cores: %u   production engine: %s   load average: %s\n",
                std::thread::hardware_concurrency(), CToneEngine::Production().Describe().c_str(),
                LoadAverage().c_str());

    CDib32 photo;
    if (!LoadPhoto(paths[0], photo))
        return 1;
    if (!dragOnly) {
        std::printf("%s %dx%d, full size\n", paths[0], photo.GetWidth(), photo.GetHeight());
        for (const Case& c : ToneModes(true))
            CompareFull(photo, c);
        for (const Case& c : ToneModes(true))
            RepeatedRunFaults(photo, c);
    }

    CDib32 preview;
    preview.ResizeFrom(photo, 960, 540);
    const double scale = 960.0 / photo.GetWidth();
    std::printf("drag preview %dx%d (scale %.3f), 21 runs each changing the strength\n",
                preview.GetWidth(), preview.GetHeight(), scale);
    const std::vector<Case> modes = ToneModes(true);
    DragPreview(preview, modes[0], scale);
    DragPreview(preview, modes[1], scale);
    std::printf("load average: %s\n", LoadAverage().c_str());
    if (dragOnly)
        return 0;

    for (std::size_t i = 1; i < paths.size(); ++i) {
        if (!LoadPhoto(paths[i], photo))
            continue;
        std::printf("%s %dx%d, full size\n", paths[i], photo.GetWidth(), photo.GetHeight());
        for (const Case& c : ToneModes(false))
            CompareFull(photo, c);
    }
    std::printf("load average: %s\n", LoadAverage().c_str());
    return 0;
}
