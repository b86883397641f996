// CAboutDlg: the About box (template 133): the program's picture, its
// version and the maker's notice, closed by "Закрыть".
#pragma once

#include "controls/SkinDialog.h"

class CAboutDlg : public CSkinDialog {
public:
    explicit CAboutDlg(CWnd* parent = nullptr);
};
