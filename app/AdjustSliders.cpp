/*
 * Maps each adjust slider to its tone-settings field through a linear scale and offset. The two
 * conversions and ClampToSliders all read this one table, so a row's range, scale and offset
 * decide everywhere what the slider shows and what the field may hold.
 */
#include "AdjustSliders.h"

#include <algorithm>

#include "res/resource.h"

const AdjustSlider kAdjustSliders[10] = {
    {IDC_SLIDER_EXPOSURE, 40, 160, 100, &ToneSettings::exposure, 100.0, 0.0, FALSE},
    {IDC_SLIDER_RADIUS, 0, 1000, kNoTick, &ToneSettings::radius, 10.0, 0.0, TRUE},
    {IDC_SLIDER_STRENGTH, 0, 500, kNoTick, &ToneSettings::strength, 1000.0, 0.0, TRUE},
    {IDC_SLIDER_SHADOWS, 0, 500, kNoTick, &ToneSettings::shadowRecovery, 1000.0, 0.0, FALSE},
    {IDC_SLIDER_HIGHLIGHTS, 0, 500, kNoTick, &ToneSettings::highlightRecovery, 1000.0, 0.0, FALSE},
    {IDC_SLIDER_COLOUR, -1000, 1000, 0, &ToneSettings::colour, 1000.0, 1.0, FALSE},
    {IDC_SLIDER_CONTRAST, 0, 1000, kNoTick, &ToneSettings::contrast, 1000.0, 0.0, FALSE},
    {IDC_SLIDER_HALO, 0, 500, kNoTick, &ToneSettings::haloSuppression, 10.0, 0.0, FALSE},
    {IDC_SLIDER_DYNAMIC_RANGE, 0, 1000, kNoTick, &ToneSettings::dynamicRange, 1000.0, 0.0, TRUE},
    {IDC_SLIDER_POLARIZER, 0, 1000, kNoTick, &ToneSettings::polarizer, 1000.0, 0.0, FALSE},
};

int SliderFromField(const AdjustSlider& slider, float value)
{
    // For example, on the colour row a field of 0.5 gives (0.5 - 1.0) x 1000 = -500, and a field
    // of 1.0 gives position 0, the tick.
    return int((double(value) - slider.offset) * slider.scale);
}

float FieldFromSlider(const AdjustSlider& slider, int position)
{
    // For example, colour position 1000 gives 1000 x 0.001 + 1.0 = 2.0, and position -1000 gives
    // 0.0.
    return float(position * (1.0 / slider.scale) + slider.offset);
}

void ClampToSliders(ToneSettings& settings)
{
    auto clamp = [](const AdjustSlider& slider, float value) {
        // The bounds are the field values of the slider's own ends, so a clamped value is one that
        // a position can reach; exposure, for example, is held between 0.4 and 1.6.
        return std::min(std::max(value, FieldFromSlider(slider, slider.minimum)),
                        FieldFromSlider(slider, slider.maximum));
    };
    for (const AdjustSlider& slider : kAdjustSliders) {
        settings.*slider.field = clamp(slider, settings.*slider.field);
        // The channel blur borrows the radius row, so it is held between 0 and 100.
        if (slider.field == &ToneSettings::radius)
            settings.channelBlur = clamp(slider, settings.channelBlur);
    }
}
