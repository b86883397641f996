// Shared inputs of the tone-engine tests: synthetic pictures, photos of the
// mate-backgrounds package reduced to test size, and the tone settings as the
// document's tone set-up hands them to a processor.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "ToneProcessor.h"

namespace tone_test {

using Bytes = std::vector<unsigned char>;

// Top-down red, green, blue rows.
struct Picture {
    int width = 0;
    int height = 0;
    Bytes rgb;
};

// Smooth gradients, hard-edged shapes and noise, different in every channel.
Picture Synthetic(int width, int height, unsigned seed);
// One colour everywhere.
Picture Flat(int width, int height, unsigned char r, unsigned char g, unsigned char b);
// A photo of /usr/share/backgrounds/mate (for example "nature/Garden.jpg"),
// resampled to the given width keeping its aspect ratio (0 keeps its size).
Picture Photo(const std::string& relative, int width = 0);

// The user's tone settings, as the adjust pane and presets set them.
struct ToneSettings {
    const char* name = "";
    int toneMode = 0;
    float channelBlur = 0.0f;
    float strength = 0.4f;
    float halo = 0.0f;
    float shadow = 0.0f;
    float highlight = 0.0f;
    float contrast = 0.0f;
    float colour = 1.1f;
    float radius = 10.0f;
    float exposure = 1.0f;
    float dynamicRange = 0.5f;
    float polariser = 0.0f;
};

// gtest names a settings case by its name.
inline void PrintTo(const ToneSettings& settings, std::ostream* os)
{
    *os << settings.name;
}

// The settings handed over in the document's fixed order at the run's scale.
void Apply(CToneProcessor& processor, const ToneSettings& settings, double scale);

// A set of settings per tone mode and per feature, for engine comparisons.
std::vector<ToneSettings> SettingsTable();

}  // namespace tone_test
