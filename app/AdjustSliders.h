// The adjust pane's ten sliders and the tone-settings fields they edit:
// range, the unlabelled tick, the scale between slider and field, and
// whether the slider drags relatively.
#pragma once

#include <windows.h>

#include "rules/ToneSettings.h"

struct AdjustSlider {
    int id;
    int minimum, maximum;
    int tick;               // kNoTick when the slider has none
    float ToneSettings::*field;
    double scale;           // slider value = (field - offset) x scale
    double offset;
    BOOL relativeDrag;
};

const int kNoTick = -1000000;

// The sliders in the order the pane sets them up.
extern const AdjustSlider kAdjustSliders[10];

// The slider's position for the field's value: computed in double from the
// 32-bit field, truncated toward zero (a strength of 0.7f shows as 699).
int SliderFromField(const AdjustSlider& slider, float value);
// The field's value for a slider position, computed in double, stored as float.
float FieldFromSlider(const AdjustSlider& slider, int position);
// Settings read from outside (a preset) brought into what the sliders can
// show: each slider's field to the nearer end of the values from its
// minimum to its maximum, and the channel blur, which no slider shows, to
// the radius slider's; a value inside its range stays exactly as it is.
void ClampToSliders(ToneSettings& settings);
