// Resource ids of the small-window tests' dialog.
#pragma once

#define IDD_SHOWCASE 400
#define IDC_HISTOGRAM_PLACE 401
#define IDC_NAVIGATOR_PLACE 402
#define IDC_LIST_PLACE 403
#define IDC_STRIP_PLACE 404
#define IDC_VBAR_PLACE 405
#define IDC_HBAR_PLACE 406
