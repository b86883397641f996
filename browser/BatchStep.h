// IBatchStep: what the batch dialog asks of its opener (the document): the
// tone settings a run starts with, and the work on one file. The batch
// worker calls ProcessBatchFile on its own thread.
#pragma once

#include <windows.h>

#include "rules/ToneSettings.h"

class IBatchStep {
public:
    // A copy of the current tone settings, taken when a run starts.
    virtual ToneSettings GetToneSettings() const = 0;
    // Loads input, tone-maps it with settings and writes output in the
    // BatchSizeMode sizeMode (the box width x height); ImageOk when every file was written, else the first
    // failure. Touches no window.
    virtual int BatchProcessFile(LPCSTR input, LPCSTR output, int width, int height, int sizeMode,
                                 const ToneSettings& settings) = 0;

protected:
    ~IBatchStep() = default;
};
