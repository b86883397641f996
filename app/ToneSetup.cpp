/*
 * Turns one copy of the tone settings into the values of a run, fixing the engine mode and the
 * strength by tone mode.
 */
#include "ToneSetup.h"

ToneRunValues DeriveToneRun(const ToneSettings& settings, double scale)
{
    ToneRunValues run;
    run.engineMode = settings.engineMode;
    // Example: radius 10 at scale 0.25 gives 10 × 0.25 × 4.5 = 11.25, and halo suppression is
    // scaled the same way below.
    run.scaledRadius = float(double(settings.radius) * scale * 4.5);
    double strengthAddition = 0.0;
    switch (settings.toneMode) {
    case ToneModeNormal:
        run.engineMode = 0;
        break;
    case ToneModeNormalPlus:
        run.engineMode = 1;
        break;
    case ToneModeDynamic:
        run.engineMode = 1;
        run.equalization = settings.dynamicRange;
        break;
    case ToneModeExtreme:
        run.engineMode = 0;
        strengthAddition = 0.5;
        break;
    default:
        break;
    }
    run.strength = float(settings.strength + strengthAddition);
    run.haloSuppression = float(settings.haloSuppression * scale * 4.5);
    return run;
}
