// Veltrane's one application object; the framework's WinMain runs it.
#include "VeltraneApp.h"

CVeltraneApp theApp;
