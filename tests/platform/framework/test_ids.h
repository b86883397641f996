// Resource ids of the framework tests' dialogs, menus and bitmaps.
#pragma once

#define IDD_FORM 100
#define IDD_PANE 101
#define IDM_TEST 102
#define IDB_CELLS 103

// The message box closer's AnswerBox also looks for a control with id 1001 and leaves any dialog
// holding one unanswered, so this value tells the tests' own dialogs from message boxes.
#define IDC_NUMBER 1001
#define IDC_NAME 1002
#define IDC_KEEP 1003
#define IDC_RADIO1 1004
#define IDC_RADIO2 1005
#define IDC_RADIO3 1006
#define IDC_FORMAT 1007
#define IDC_APPLY 1008
#define IDC_SWATCH 1009
#define IDC_LABEL 1010
#define IDC_SLIDER 1011
#define IDC_BAR 1012
#define IDC_PANE_EDIT 1020
#define IDC_PANE_BUTTON 1021
#define IDC_PANE_SLIDER 1022

#define ID_ITEM_OPEN 2001
#define ID_ITEM_SAVE 2002

#define IDR_SAMPLE 128
#define ID_TEST_TOGGLE 3001
#define ID_TEST_ORPHAN 3002
#define ID_TEST_DIALOG 3003
