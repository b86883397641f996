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

// The skinned message box (res/controls.rc).
#define IDD_SKIN_MESSAGE_BOX 134
#define IDC_MESSAGE_LEFT 138
#define IDC_MESSAGE_TITLE 205
#define IDC_MESSAGE_BODY 209

// Captions of the message box's buttons.
#define IDS_BUTTON_ABORT 267
#define IDS_BUTTON_CANCEL 268
#define IDS_BUTTON_CONTINUE 269
#define IDS_BUTTON_DONT_ASK 270
#define IDS_BUTTON_DONT_SHOW 271
#define IDS_BUTTON_HELP 272
#define IDS_BUTTON_SKIP 273
#define IDS_BUTTON_SKIP_ALL 274
#define IDS_BUTTON_NO 275
#define IDS_BUTTON_NO_TO_ALL 276
#define IDS_BUTTON_OK 277
#define IDS_BUTTON_RETRY 278
#define IDS_BUTTON_IGNORE 279
#define IDS_BUTTON_IGNORE_ALL 280
#define IDS_BUTTON_YES 281
#define IDS_BUTTON_YES_TO_ALL 282

// The hand cursor of the view and the item list (res/controls.rc).
#define IDC_HAND_CURSOR 147

// Own controls created over a placeholder: item list and folder list, and
// navigator and batch preview panel.
#define IDC_OWN_LIST 123457
#define IDC_OWN_PANEL 1234567

// The splash picture and the name dialog (res/shell.rc).
#define IDB_SPLASH 132
#define IDD_NAME 226
#define IDC_NAME_EDIT 149

// The browser's bitmaps (res/browser.rc): the file browser's close button
// (16-pixel cells on magenta), the folder list's icon strip (20 x 11 cells on
// magenta) and the ring shown while a thumbnail loads.
#define IDB_BROWSER_CLOSE 124
#define IDB_FOLDER_ICONS 283
#define IDB_SPINNER 287
