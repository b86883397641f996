/*
 * Shows one image file in a child panel. LoadFitted decodes a file into an image the caller owns
 * and scales it into a box. ShowFile runs LoadFitted at the panel's client size, and TakeImage
 * moves the result into the panel's own image. Paint centres that image on the ground colour. The
 * shown picture changes only in TakeImage, so a load that fails leaves the panel as it was.
 */
#include "browser/PreviewWnd.h"

#include "platform/framework/dc.h"
#include "platform/framework/geometry.h"
#include "res/resource.h"
#include "rules/ExportRules.h"

CPreviewWnd::~CPreviewWnd()
{
    // The panel owns its pixels and frees them itself when it is destroyed.
    m_image.FreePixels();
}

void CPreviewWnd::CreateOver(CWnd* parent, CWnd* placeholder)
{
    CRect rect;
    placeholder->GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    CreateAt(rect, parent);
    // The placeholder only lends its rectangle; hiding it leaves the panel alone in its place.
    placeholder->ShowWindow(SW_HIDE);
}

BOOL CPreviewWnd::CreateAt(const RECT& rect, CWnd* parent)
{
    if (!CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent,
                      IDC_OWN_PANEL))
        return FALSE;
    m_width = rect.right - rect.left;
    m_height = rect.bottom - rect.top;
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CPreviewWnd::LoadFitted(const CString& path, int width, int height, CRasterImage& image)
{
    if (path.IsEmpty())
        return FALSE;
    const int dot = path.ReverseFind('.');
    // The extension keeps its dot, so "C:\a\b.JPG" gives ".JPG"; a path with no dot gives an empty
    // extension.
    const CString extension = dot >= 0 ? path.Mid(dot) : CString();
    // The box is given to the image before loading so that the loader can decode to about that
    // size.
    image.SetDecodeSize(width, height);
    const ImageFileType type = FileTypeFromExtension(extension);
    const int result = type == FileTypeUndetermined ? image.LoadRaw(path) : image.Load(path, type, 0);
    // Pixels decide success, not the result code, so a load that reports an error but leaves
    // pixels still counts.
    if (!image.HasPixels())
        return FALSE;
    // Only a load that reports ImageOk is resized to fit.
    if (result == ImageOk) {
        const FittedSize fitted = FitIntoBox(int(image.GetWidth()), int(image.GetHeight()), width, height);
        image.Resize(SIZE{fitted.width, fitted.height}, ResizeResampler, 0);
    }
    return TRUE;
}

BOOL CPreviewWnd::ShowFile(const CString& path)
{
    if (path.IsEmpty() || !GetSafeHwnd())
        return FALSE;
    CRect client;
    GetClientRect(&client);
    CRasterImage image;
    if (!LoadFitted(path, client.Width(), client.Height(), image))
        return FALSE;
    TakeImage(image);
    return TRUE;
}

void CPreviewWnd::TakeImage(CRasterImage& image)
{
    m_image.TakeFrom(image);
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void CPreviewWnd::Paint(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, kGround);
    if (!m_image.HasPixels())
        return;
    // For a 200 x 100 client and a 120 x 80 image, the image is drawn at (40, 10).
    const POINT at = {client.Width() / 2 - int(m_image.GetWidth()) / 2,
                      client.Height() / 2 - int(m_image.GetHeight()) / 2};
    m_image.Draw(dc, at, nullptr);
}
