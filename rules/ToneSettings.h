// The settings that define one rendering of the photo, and the tone modes.
// The block is fourteen 32-bit fields in a fixed order; presets store every
// field but the two that the tone set-up derives for each run (engine mode
// and scaled radius).
#pragma once

#include <cstdint>

// The four tone modes of the adjust pane's radio buttons.
enum ToneMode {
    ToneModeNormal = 0,      // "Обычный": plain envelope mode
    ToneModeNormalPlus = 1,  // "Обычный+": edge-aware envelope mode
    ToneModeDynamic = 2,     // "Динамика": edge-aware, plus local equalisation by the dynamic range
    ToneModeExtreme = 3,     // "Чрезмерный": plain envelope mode, strength raised by 0.5
};

struct ToneSettings {
    int32_t engineMode = 1;         // derived: envelope mode of the last run
    float channelBlur = 0.0f;       // changed by presets only
    float scaledRadius = 10.0f;     // derived: radius x run scale x 4.5
    float strength = 0.4f;
    float haloSuppression = 0.0f;
    float shadowRecovery = 0.0f;
    float highlightRecovery = 0.0f;
    float contrast = 0.0f;
    float colour = 1.1f;            // saturation
    float radius = 10.0f;           // envelope radius before scaling
    float exposure = 1.0f;
    float dynamicRange = 0.5f;      // local-equalisation amount in ToneModeDynamic
    int32_t toneMode = ToneModeNormal;
    float polarizer = 0.0f;
};

static_assert(sizeof(ToneSettings) == 14 * 4, "the settings block is fourteen 32-bit fields");
