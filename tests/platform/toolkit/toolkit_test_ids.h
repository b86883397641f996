// Resource and command ids of the toolkit's test programs.
#pragma once

#define IDR_SAMPLE 128
#define ID_OPEN_FILES 32791
#define ID_OPEN_FOLDER 32812
#define ID_BATCH 32814
#define ID_ROTATE_LEFT 32817
#define ID_ROTATE_RIGHT 32818
#define ID_ZOOM_IN 32808
#define ID_ZOOM_ACTUAL 32807
#define ID_ZOOM_FIT 32810
#define ID_ZOOM_OUT 32809
#define ID_SPLIT_VIEW 32813
#define ID_SAMPLE_SUB 32900
