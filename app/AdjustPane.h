// CAdjustPane: the dialog of docking pane 254 "Настройка". It shows the
// histogram of the displayed rendering, the four tone-mode radio buttons and
// the ten sliders that edit the document's tone settings. Dragging a slider
// renders the half-size quick preview; releasing it, or a key step's end,
// renders the visible region again. Without a document (none is open, or it
// is closing) the pane changes and renders nothing.
#pragma once

#include <windows.h>

#include "controls/CaptionLabel.h"
#include "controls/HistogramCounter.h"
#include "controls/HistogramCtrl.h"
#include "controls/SkinPanelDialog.h"
#include "platform/framework/controls.h"

class CAdjustPane : public CSkinPanelDialog {
public:
    explicit CAdjustPane(CWnd* parent = nullptr);
    ~CAdjustPane() override;

    BOOL OnInitDialog() override;

    // All ten sliders and the tone mode from the document (no notification).
    void LoadSliders();
    // The histogram recounted from the document's visible rendering.
    void UpdateHistogram();
    // Slider 200 and its label are shown in tone mode 2 only.
    void UpdateDynamicRangeSlider();

    int GetToneMode() const { return m_toneMode; }
    CHistogramCtrl& GetHistogram() { return m_histogram; }

protected:
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnToneMode();
    afx_msg void OnTimer(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    // Every field of the sliders' table from the slider positions.
    void StoreSliders();

    CStatic m_dynamicRangeLabel;
    CCaptionLabel m_toneCaption;
    CStatic m_histogramFrame;
    int m_toneMode = 0;
    CHistogramCtrl m_histogram;
    CHistogramCounter m_counter;
};
