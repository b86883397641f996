// Resource identifiers shared by the code and the resource scripts.
#pragma once

#define IDS_APP_TITLE 57344

// The skinned message box (res/controls.rc).
#define IDR_MAINFRAME 128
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
