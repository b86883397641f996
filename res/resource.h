// Resource identifiers shared by the code and the resource scripts.
#pragma once

#define IDS_APP_TITLE 57344

// The main frame's resources (string, menu, accelerators, toolbar) and the
// document template's strings.
#define IDR_MAINFRAME 128

// Commands of the document.
#define ID_SPLIT_VIEW 32813
#define ID_BATCH 32814
#define ID_ROTATE_LEFT 32817
#define ID_ROTATE_RIGHT 32818

// Commands of the view.
#define ID_ZOOM_ACTUAL 32807
#define ID_ZOOM_IN 32808
#define ID_ZOOM_OUT 32809
#define ID_ZOOM_FIT 32810

// Child windows: the main frame's status bar, and the own controls created
// over a placeholder (progress strip, film strip, preset grid, ...).
#define IDW_STATUS_BAR 59393
#define IDC_OWN_CONTROL 123456
