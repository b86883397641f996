/*
 * Builds the About box on the skinned dialog base; it has no handlers of its own.
 */
#include "AboutDlg.h"

#include "res/resource.h"

CAboutDlg::CAboutDlg(CWnd* parent) : CSkinDialog(IDD_ABOUTBOX, parent) {}
