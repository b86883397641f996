/*
 * Keeps the document's tone settings and the pane's sliders in step through the shared table
 * kAdjustSliders. OnInitDialog and LoadSliders set each slider from the settings. Each scroll
 * notification makes StoreSliders write every slider back. A drag then renders only the quick
 * preview and redraws, while a release renders the visible region and updates all views. The tone
 * mode lives in m_toneMode, which DDX_Radio exchanges with the radio group and which decides
 * whether the dynamic-range slider shows. m_counter counts the histogram and m_histogram draws it
 * over the frame placeholder.
 */
#include "AdjustPane.h"

#include "AdjustSliders.h"
#include "VeltraneDoc.h"
#include "platform/framework/data_exchange.h"
#include "res/resource.h"

namespace {

// The sliders' notification codes.
const UINT kDragged = 5;   // changed while held, or a wheel step
const UINT kReleased = 8;  // a tracked press, a step key or the wheel ended

const int kToneButtons[] = {IDC_TONE_NORMAL, IDC_TONE_NORMAL_PLUS, IDC_TONE_DYNAMIC, IDC_TONE_EXTREME};

}  // namespace

BEGIN_MESSAGE_MAP(CAdjustPane, CSkinPanelDialog)
    ON_WM_HSCROLL()
    ON_BN_CLICKED(IDC_TONE_NORMAL, OnToneMode)
    ON_BN_CLICKED(IDC_TONE_NORMAL_PLUS, OnToneMode)
    ON_BN_CLICKED(IDC_TONE_DYNAMIC, OnToneMode)
    ON_BN_CLICKED(IDC_TONE_EXTREME, OnToneMode)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CAdjustPane::CAdjustPane(CWnd* parent) : CSkinPanelDialog(IDD_ADJUST_PANE, parent) {}

CAdjustPane::~CAdjustPane() = default;

void CAdjustPane::DoDataExchange(CDataExchange* dx)
{
    CSkinPanelDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_DYNAMIC_RANGE_LABEL, m_dynamicRangeLabel);
    DDX_Control(dx, IDC_TONE_CAPTION, m_toneCaption);
    DDX_Control(dx, IDC_HISTOGRAM_FRAME, m_histogramFrame);
    DDX_Radio(dx, IDC_TONE_NORMAL, m_toneMode);
}

BOOL CAdjustPane::OnInitDialog()
{
    // Without a document, the defaults of a fresh ToneSettings position the sliders and pick the
    // tone mode.
    const ToneSettings settings = m_document ? m_document->GetToneSettings() : ToneSettings();
    m_toneMode = settings.toneMode;
    CSkinPanelDialog::OnInitDialog();
    for (const AdjustSlider& s : kAdjustSliders) {
        // The position comes from the row's scale and offset; for example, an exposure of 1.0
        // gives (1.0 - 0) x 100 = 100, which is also the exposure slider's tick.
        SetSliderRange(s.id, s.minimum, s.maximum, SliderFromField(s, settings.*s.field), 0);
        if (s.tick != kNoTick)
            AddSliderTick(s.id, s.tick, FALSE);
        // Only the rows with relativeDrag set (radius, strength and dynamic range) get this drag
        // mode.
        if (s.relativeDrag)
            SetSliderDragMode(s.id, TRUE, FALSE, 1.0f);
    }
    // The histogram takes the black frame's place.
    CRect frame;
    // The placeholder's screen rectangle is converted to the pane's client coordinates, so the
    // histogram control covers it exactly.
    m_histogramFrame.GetWindowRect(&frame);
    ScreenToClient(&frame);
    m_histogram.Create(frame, this);
    // This first histogram comes from whatever the counter holds before any Count call.
    m_histogram.SetHistogram(m_counter.Red(), m_counter.Green(), m_counter.Blue(), 255);
    UpdateDynamicRangeSlider();
    return TRUE;
}

void CAdjustPane::StoreSliders()
{
    // The settings start from the document's own, so fields that no slider edits, such as the tone
    // mode and the channel blur, keep their values.
    ToneSettings settings = m_document->GetToneSettings();
    // Each position is converted back through the row; for example, a strength position of 350
    // gives 350 x (1/1000) + 0 = 0.35.
    for (const AdjustSlider& s : kAdjustSliders)
        settings.*s.field = FieldFromSlider(s, GetSliderPos(s.id));
    m_document->SetToneSettings(settings);
}

void CAdjustPane::OnHScroll(UINT code, UINT, CScrollBar*)
{
    // Without a document nothing is stored or rendered, but Default still runs.
    if (m_document) {
        StoreSliders();
        // Any other code stores the settings but renders nothing.
        if (code == kDragged) {
            m_document->ProcessQuickPreview();
            m_document->RedrawViews();
        } else if (code == kReleased) {
            m_document->ProcessVisible();
            m_document->UpdateAllViews(nullptr);
        }
    }
    Default();
}

void CAdjustPane::OnToneMode()
{
    if (!m_document)
        return;
    // Reads the checked radio button into m_toneMode.
    UpdateData(TRUE);
    // Each button whose control exists is erased and repainted at once, so it shows its new
    // checked state.
    for (int id : kToneButtons) {
        if (CWnd* button = GetControl(id))
            button->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    ToneSettings settings = m_document->GetToneSettings();
    settings.toneMode = m_toneMode;
    m_document->SetToneSettings(settings);
    m_document->ProcessVisible();
    m_document->UpdateAllViews(nullptr);
    UpdateDynamicRangeSlider();
}

void CAdjustPane::LoadSliders()
{
    if (!m_document)
        return;
    const ToneSettings settings = m_document->GetToneSettings();
    for (const AdjustSlider& s : kAdjustSliders)
        SetSliderPos(s.id, SliderFromField(s, settings.*s.field));
    m_toneMode = settings.toneMode;
    // Pushes m_toneMode onto the radio group.
    UpdateData(FALSE);
    UpdateDynamicRangeSlider();
}

void CAdjustPane::UpdateDynamicRangeSlider()
{
    // Only ToneModeDynamic shows the slider; the label is touched only once its window exists.
    const int show = m_toneMode == ToneModeDynamic ? SW_SHOW : SW_HIDE;
    ShowControl(IDC_SLIDER_DYNAMIC_RANGE, show);
    if (m_dynamicRangeLabel.GetSafeHwnd())
        m_dynamicRangeLabel.ShowWindow(show);
}

void CAdjustPane::UpdateHistogram()
{
    if (!m_document)
        return;
    // Every 8th pixel of every 8th row of the displayed rendering.
    const CDib32& shown = m_document->GetVisibleDib();
    m_counter.Count(shown.GetBits(), shown.GetWidth(), shown.GetHeight(), 4);
    m_histogram.SetHistogram(m_counter.Red(), m_counter.Green(), m_counter.Blue(), 255);
    m_histogram.Render();
    // The histogram is rendered even without a window, but it is invalidated only when the window
    // exists.
    if (m_histogram.GetSafeHwnd())
        m_histogram.Invalidate(TRUE);
}

void CAdjustPane::OnTimer(UINT id)
{
    // The skinned base's timer after a resize of the pane: the quick preview
    // shows at once, and the visible region follows as after a drag, so
    // " WORKING " never stays on the view with nothing running.
    KillTimer(id);
    // The quick preview is drawn first for an immediate picture, then the visible region is
    // rendered and all views are updated.
    if (m_document) {
        m_document->ProcessQuickPreview();
        m_document->RedrawViews();
        m_document->ProcessVisible();
        m_document->UpdateAllViews(nullptr);
    }
    Default();
}
