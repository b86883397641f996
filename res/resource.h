// Resource identifiers shared by the code and the resource scripts.
#pragma once

#define IDS_APP_TITLE 57344

// The main frame's resources (string, menu, accelerators, toolbar) and the
// document template's strings.
#define IDR_MAINFRAME 128

// The About box (its picture is the splash window's, IDB_SPLASH).
#define IDD_ABOUTBOX 133
#define IDC_ABOUT_PICTURE 1001
#define IDC_ABOUT_VERSION 1002
#define IDC_ABOUT_NOTICE 1003
#define IDC_ABOUT_RIGHTS 1004

// Docking panes: ids and title strings.
#define ID_PANE_PHOTO 253
#define ID_PANE_ADJUST 254
#define ID_PANE_BROWSE 255
#define ID_PANE_HELP 259

// The adjust pane (template 234): tone-mode radio buttons, sliders, labels.
#define IDD_ADJUST_PANE 234
#define IDC_TONE_NORMAL 178
#define IDC_TONE_NORMAL_PLUS 179
#define IDC_TONE_DYNAMIC 180
#define IDC_TONE_EXTREME 181
#define IDC_SLIDER_EXPOSURE 193
#define IDC_SLIDER_RADIUS 194
#define IDC_SLIDER_STRENGTH 195
#define IDC_SLIDER_SHADOWS 196
#define IDC_SLIDER_HIGHLIGHTS 197
#define IDC_SLIDER_COLOUR 198
#define IDC_SLIDER_CONTRAST 199
#define IDC_SLIDER_DYNAMIC_RANGE 200
#define IDC_TONE_CAPTION 202
#define IDC_SLIDER_HALO 1005
#define IDC_SLIDER_POLARIZER 1006
#define IDC_HISTOGRAM_FRAME 1007
#define IDC_DYNAMIC_RANGE_LABEL 1008

// Commands of the main frame and the view.
#define ID_RESET_LAYOUT 32790
#define ID_OPEN_FILES 32791
#define ID_SHOW_HELP_PANE 32794
#define ID_SHOW_TUTORIAL 32796
#define ID_OPEN_FOLDER 32812
#define ID_CUSTOMIZE 35001

// Titles of the customize sheet's command categories.
#define IDS_NEW_MENU 9314
#define IDS_ALL_COMMANDS 9337
#define IDS_BUILT_IN_MENUS 9350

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

// The main frame's status bar.
#define IDW_STATUS_BAR 59393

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

// Own controls created over a placeholder: the displays (film strip, preset
// grid, thumbnail browser, progress strip, histogram), the lists (item list,
// folder list), and the panels (navigator, batch preview panel).
#define IDC_OWN_DISPLAY 123456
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

// The help pane (template 228) and the quick guide (template 241,
// res/help.rc); both show the HTML control with id 102.
#define IDD_HELP_PANE 228
#define IDD_QUICK_GUIDE 241
#define IDC_HTML_VIEW 102
#define IDC_GUIDE_SHOW_AT_START 143
#define IDC_GUIDE_SHRINK 161
#define IDC_GUIDE_HTML_FRAME 199

// The batch dialog (res/batch.rc) and its file list's icon, 16 pixels wide
// on magenta.
#define IDD_BATCH 289
#define IDB_BATCH_LIST_ICONS 286
#define IDC_BATCH_LIST_CAPTION 1026
#define IDC_BATCH_LIST_FRAME 1002
#define IDC_BATCH_ADD_FOLDER 1011
#define IDC_BATCH_REMOVE_ALL 1010
#define IDC_BATCH_OUTPUT_CAPTION 202
#define IDC_BATCH_OUTPUT_NEXT 181
#define IDC_BATCH_OUTPUT_FOLDER 182
#define IDC_BATCH_OUTPUT_SUBFOLDER 1017
#define IDC_BATCH_PATH_LABEL 1018
#define IDC_BATCH_PATH 1012
#define IDC_BATCH_CHOOSE_FOLDER 1013
#define IDC_BATCH_SIZE_CAPTION 203
#define IDC_BATCH_SIZE_KEEP 178
#define IDC_BATCH_SIZE_FIT 179
#define IDC_BATCH_SIZE_BOTH 180
#define IDC_BATCH_WIDTH 149
#define IDC_BATCH_HEIGHT 150
#define IDC_BATCH_NAME_CAPTION 1027
#define IDC_BATCH_PREFIX 1016
#define IDC_BATCH_SUFFIX 1015
#define IDC_BATCH_FORMAT_CAPTION 1028
#define IDC_BATCH_FORMAT 1029
#define IDC_BATCH_PREVIEW_FRAME 1019
#define IDC_BATCH_PROGRESS_CAPTION 1025
#define IDC_BATCH_INPUT_LABEL 1021
#define IDC_BATCH_OUTPUT_LABEL 1022
#define IDC_BATCH_PROGRESS_LABEL 1023
#define IDC_BATCH_TIME_LABEL 1024
#define IDC_BATCH_WAIT_LABEL 1031
#define IDC_BATCH_KEEP_FILES 1020
#define IDC_BATCH_STOP 1030

// The file browser shown in the view (template 224, res/browser.rc): its
// buttons, the placeholders of the folder list and the thumbnail browser,
// and the "Просмотр" button that is never shown.
#define IDD_FILE_BROWSER 224
#define IDC_BROWSER_FOLDER_UP 156
#define IDC_BROWSER_MANUAL_LOAD 155
#define IDC_BROWSER_ADD_FAVOURITE 178
#define IDC_BROWSER_CLOSE 153
#define IDC_BROWSER_FOLDERS 195
#define IDC_BROWSER_THUMBS 197
#define IDC_BROWSER_VIEW 177

// The preset pane (template 233, in docking pane 253): the navigator's
// placeholder, the command buttons, the caption with the add and delete
// buttons, and the preset grid's placeholder.
#define IDD_PRESET_PANE 233
#define IDC_NAVIGATOR_FRAME 206
#define IDC_PRESET_OPEN_FILES 1001
#define IDC_PRESET_GRID_FRAME 1002
#define IDC_PRESET_OPEN_FOLDER 1003
#define IDC_PRESET_CAPTION 1004
#define IDC_PRESET_ADD 1006
#define IDC_PRESET_DELETE 1007
#define IDC_PRESET_BATCH 1009
#define IDC_PRESET_EXPORT 1010

// The dialog of the bottom pane that holds the film strip (res/browser.rc).
#define IDD_BROWSE_PANE 242
