// Resource ids of the skinned-control tests' dialogs.
#pragma once

#define IDD_SKINNED 300
#define IDD_PANE 301
// Bitmap of 16 × 16 cells with a magenta border, which the image-list test loads into a button
// with SetImages.
#define IDB_TEST_CELLS 303

#define IDC_LABEL 1001
#define IDC_LABEL_CENTRE 1002
#define IDC_CHECK 1003
#define IDC_RADIO1 1004
#define IDC_RADIO2 1005
#define IDC_RADIO3 1006
#define IDC_RADIO4 1007
#define IDC_APPLY 1008
#define IDC_PLUS 1009
#define IDC_MINUS 1010
#define IDC_EDIT 1011
#define IDC_PLAIN_EDIT 1012
#define IDC_COMBO 1013
#define IDC_SLIDER 1014
#define IDC_ROLLER 1015
#define IDC_GROUP 1016
#define IDC_OWNERDRAW 1017
// This button sits just above the bottom bar's zone, while the next two children reach into it.
#define IDC_ABOVE_BAR 1018
#define IDC_BAR_RADIO 1019
#define IDC_BAR_CHECK 1020
#define IDC_TEXT 1021

// Children of the IDD_PANE template, used by the embedded-pane tests.
#define IDC_PANE_EDIT 1101
#define IDC_PANE_SLIDER 1102
#define IDC_PANE_BUTTON 1103
