// The pages of the customize sheet: child dialogs built in memory.
//   CCustomizeBarsPage      the bars: ticked ones are shown; a toolbar's
//                           buttons go back to those of its resource
//   CCustomizeCommandsPage  categories and their commands; the chosen
//                           command is added to a toolbar, a toolbar's
//                           button removed
//   CCustomizeOptionsPage   tooltips, shortcut keys in tooltips, always
//                           full menus
#pragma once

#include <windows.h>

#include <memory>

#include "platform/framework/dialog.h"

class CDialogTemplate;
class CXTPCommandBars;
class CXTPCustomizeSheet;
class CXTPToolBar;

class CCustomizePage : public CDialog {
public:
    explicit CCustomizePage(CXTPCustomizeSheet* sheet);
    ~CCustomizePage() override;
    // Creates the page inside the sheet's tab control.
    BOOL CreatePage(CWnd* sheet, const RECT& place);
    virtual LPCSTR GetTitle() const = 0;

protected:
    // The page's controls.
    virtual void BuildTemplate(CDialogTemplate& dialogTemplate) = 0;
    CXTPCommandBars* Bars() const;

    CXTPCustomizeSheet* m_sheet;

private:
    std::unique_ptr<CDialogTemplate> m_template;
};

class CCustomizeBarsPage : public CCustomizePage {
public:
    using CCustomizePage::CCustomizePage;
    LPCSTR GetTitle() const override;

protected:
    void BuildTemplate(CDialogTemplate& dialogTemplate) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSelect();
    afx_msg void OnShow();
    afx_msg void OnReset();
    DECLARE_MESSAGE_MAP()

private:
    void Fill();
};

class CCustomizeCommandsPage : public CCustomizePage {
public:
    using CCustomizePage::CCustomizePage;
    LPCSTR GetTitle() const override;

protected:
    void BuildTemplate(CDialogTemplate& dialogTemplate) override;
    BOOL OnInitDialog() override;
    afx_msg void OnCategory();
    afx_msg void OnToolbar();
    afx_msg void OnAdd();
    afx_msg void OnRemove();
    DECLARE_MESSAGE_MAP()

private:
    CXTPToolBar* SelectedToolbar() const;
    void FillButtons();
};

class CCustomizeOptionsPage : public CCustomizePage {
public:
    using CCustomizePage::CCustomizePage;
    LPCSTR GetTitle() const override;

protected:
    void BuildTemplate(CDialogTemplate& dialogTemplate) override;
    BOOL OnInitDialog() override;
    afx_msg void OnChange();
    DECLARE_MESSAGE_MAP()
};
