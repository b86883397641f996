// CPreviewWnd: the batch dialog's picture panel. It shows one image file
// reduced (or enlarged) to fit the panel, centred on a near-black ground,
// and has no interaction of its own.
//
// Loading and fitting (LoadFitted) may run on any thread into an image of
// the caller's; only the UI thread hands the panel its picture (ShowFile,
// TakeImage) and paints it, so a worker never shares the drawn image.
#pragma once

#include <windows.h>

#include "controls/OwnDrawnWnd.h"
#include "imaging/RasterImage.h"
#include "platform/framework/cstring.h"

class CPreviewWnd : public COwnDrawnWnd {
public:
    static const COLORREF kGround = RGB(16, 16, 16);

    CPreviewWnd() = default;
    ~CPreviewWnd() override;

    // Creates the panel over the placeholder's rectangle and hides the
    // placeholder.
    void CreateOver(CWnd* parent, CWnd* placeholder);
    // A visible child (id 1234567) over rect; FALSE when it cannot be made.
    BOOL CreateAt(const RECT& rect, CWnd* parent);

    // Loads path into image (camera raw files by their embedded preview,
    // large JPEGs decoded reduced) and fits it into width x height with the
    // program's triangle resampler. TRUE when image holds pixels afterwards;
    // a failed load keeps whatever the loader left, unresized.
    static BOOL LoadFitted(const CString& path, int width, int height, CRasterImage& image);
    // Shows the file: FALSE, and nothing changes, for an empty path or when
    // nothing could be loaded.
    BOOL ShowFile(const CString& path);
    // Shows the pixels of image (which is left empty) and repaints.
    void TakeImage(CRasterImage& image);
    const CRasterImage& GetImage() const { return m_image; }

    void Paint(CDC* dc) override;

private:
    int m_width = 0;
    int m_height = 0;
    CRasterImage m_image;
};
