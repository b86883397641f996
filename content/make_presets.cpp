// Makes the default presets at build time into the folder named on the
// command line: for every line of the table a ".prs" file with its tone
// settings and a ".jpg" preview of the photo rendered with them, and
// "_default_.jpg", the photo with the program's default settings, which
// stands in for a preset without a preview of its own.
//
//   make_presets <table> <photo> <folder>
//
// The photo is rendered as the view shows it: scaled to the view's width
// and tone-mapped at that scale, then cut to a preview exactly as the
// preset pane does when the user saves a preset.
#include <windows.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Dib32.h"
#include "RasterImage.h"
#include "ToneProcessor.h"
#include "ToneSetup.h"
#include "browser/PresetFile.h"
#include "browser/PresetPreview.h"

namespace {

// The width of the view the previews are rendered for.
const int kViewWidth = 960;

struct Preset {
    std::string name;
    ToneSettings settings;
};

// The whole file; "" when it cannot be read.
std::string ReadText(const char* path)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::string();
    std::string text(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    if (!ReadFile(file, &text[0], DWORD(text.size()), &read, nullptr))
        read = 0;
    CloseHandle(file);
    text.resize(read);
    return text;
}

bool ReadTable(const char* path, std::vector<Preset>& presets)
{
    std::istringstream lines(ReadText(path));
    std::string line;
    int number = 0;
    bool ok = true;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream fields(line);
        Preset preset;
        if (!(fields >> preset.name) || preset.name[0] == '#')
            continue;
        ToneSettings& s = preset.settings;
        if (!(fields >> s.toneMode >> s.channelBlur >> s.radius >> s.strength >> s.shadowRecovery >>
              s.highlightRecovery >> s.colour >> s.contrast >> s.haloSuppression >> s.exposure >>
              s.dynamicRange >> s.polarizer) ||
            s.toneMode < ToneModeNormal || s.toneMode > ToneModeExtreme) {
            fprintf(stderr, "%s:%d: a file name and twelve settings expected\n", path, number);
            ok = false;
        }
        presets.push_back(preset);
    }
    return ok && !presets.empty();
}

// The photo at the view's width as the document keeps it; scale is the
// view's zoom.
bool LoadView(const char* path, CDib32& view, double& scale)
{
    CRasterImage photo;
    if (photo.Load(path) != ImageOk)
        return false;
    const int height = int(double(photo.GetHeight()) * kViewWidth / photo.GetWidth());
    CRasterImage scaled;
    if (scaled.ResizeFrom(photo, kViewWidth, height, ResizeResampler, 0) != ImageOk)
        return false;
    view.FromRGB(scaled.GetPixels(), kViewWidth, height);
    scale = double(kViewWidth) / photo.GetWidth();
    return view.IsValid();
}

// The view tone-mapped with settings at the view's scale.
void Render(const CDib32& view, double scale, const ToneSettings& settings, CDib32& rendered)
{
    const int width = view.GetWidth(), height = view.GetHeight();
    std::vector<BYTE> rgb(size_t(width) * height * 3);
    view.ToRGB(rgb.data(), width, height);
    CToneProcessor processor;
    processor.SetSourceRGB(rgb.data(), width, height);
    RunToneSetup(processor, settings, DeriveToneRun(settings, scale), nullptr, nullptr);
    processor.GetResultRGB(rgb.data(), width, height);
    rendered.FromRGB(rgb.data(), width, height);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: make_presets <table> <photo> <folder>\n");
        return 2;
    }
    std::vector<Preset> presets;
    if (!ReadTable(argv[1], presets)) {
        fprintf(stderr, "make_presets: the table %s could not be read\n", argv[1]);
        return 1;
    }
    CDib32 view;
    double scale = 1.0;
    if (!LoadView(argv[2], view, scale)) {
        fprintf(stderr, "make_presets: the photo %s could not be loaded\n", argv[2]);
        return 1;
    }
    const std::string folder = argv[3];
    presets.push_back({"_default_", ToneSettings()});
    for (const Preset& preset : presets) {
        CDib32 rendered;
        Render(view, scale, preset.settings, rendered);
        const std::string base = folder + "\\" + preset.name;
        if (preset.name != "_default_" && !WritePresetFile((base + ".prs").c_str(), preset.settings)) {
            fprintf(stderr, "make_presets: %s.prs could not be written\n", base.c_str());
            return 1;
        }
        if (SavePresetPreview(rendered, (base + ".jpg").c_str()) != ImageOk) {
            fprintf(stderr, "make_presets: %s.jpg could not be written\n", base.c_str());
            return 1;
        }
    }
    return 0;
}
