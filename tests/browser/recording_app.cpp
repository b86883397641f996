/*
 * Supplies the one RecordingApp, built on the first call and shared by every later caller.
 */
#include "recording_app.h"

RecordingApp& TheApp()
{
    static RecordingApp app;
    return app;
}
