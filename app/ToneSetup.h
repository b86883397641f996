// The tone set-up: the document's tone settings turned into tone-processor
// calls, always in the same order, for a run at a given scale. Radius and
// halo suppression are multiplied by the run's scale, so a visible region at
// zoom 0.25 gets a quarter of the radius of a full-size export.
//
// DeriveToneRun works out the values of one run from a copy of the settings;
// RunToneSetup hands them to any processor with CToneProcessor's setters, so
// the order of the calls can be recorded.
#pragma once

#include "rules/ToneSettings.h"

class CWnd;

// The values one run hands to its processor.
struct ToneRunValues {
    int engineMode = 1;
    float scaledRadius = 0.0f;
    double equalization = 0.0;   // local-equalisation amount
    float strength = 0.0f;       // strength plus the tone mode's addition
    float haloSuppression = 0.0f;
};

// The run values at scale. A tone mode outside 0 to 3 keeps the engine mode
// the settings hold (the one the previous run derived) and adds nothing.
ToneRunValues DeriveToneRun(const ToneSettings& settings, double scale);

// Progress target (when window and value are both given), parameters in
// their fixed order, then the run.
template <class Processor>
void RunToneSetup(Processor& processor, const ToneSettings& settings, const ToneRunValues& run,
                  CWnd* progressWindow, double* progressValue)
{
    if (progressWindow && progressValue)
        processor.SetProgress(progressWindow, progressValue);
    processor.SetPolarizer(settings.polarizer);
    processor.SetEqualization(6.0, run.equalization, 0.3);
    processor.SetMode(run.engineMode);
    processor.SetChannelBlur(settings.channelBlur);
    processor.SetRadius(run.scaledRadius);
    processor.SetStrength(run.strength);
    processor.SetHaloSuppression(run.haloSuppression);
    processor.SetAdjustments(settings.contrast, settings.colour, settings.exposure);
    processor.SetRecovery(settings.shadowRecovery, settings.highlightRecovery);
    processor.Run();
}
