// Writing tone-mapped photos: the export of the open photo (the program's
// save) and one step of a batch run.
#include <new>

#include "PhotoLoader.h"
#include "RasterImage.h"
#include "VeltraneDoc.h"
#include "platform/framework/app.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/file_dialog.h"
#include "platform/framework/message_box.h"
#include "rules/ExportRules.h"
#include "rules/PathText.h"
#include "rules/StartFolder.h"

namespace {

const char kDocumentSection[] = "Document";
const char kOutPathEntry[] = "outPath";

// Saves image by its path's extension at JPEG quality 92.
int SaveByExtension(CRasterImage& image, LPCSTR path)
{
    image.SetJpegQuality(92);
    return image.Save(path, FileTypeUndetermined);
}

}  // namespace

BOOL CVeltraneDoc::ChooseExportFile(CString& path, int& filterIndex)
{
    const CString filter = ExportFilter(m_source.GetWidth(), m_source.GetHeight());
    CFileDialog dialog(FALSE, "*.jpg", ExportDefaultName(m_sourcePath),
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, nullptr);
    dialog.m_ofn.nFilterIndex = 1;
    dialog.m_ofn.lpstrTitle = "Process & Save Image";
    const CString folder = RememberedStartFolder(kDocumentSection, kOutPathEntry);
    dialog.m_ofn.lpstrInitialDir = folder.IsEmpty() ? nullptr : static_cast<LPCSTR>(folder);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    filterIndex = int(dialog.m_ofn.nFilterIndex);
    return TRUE;
}

void CVeltraneDoc::ReportExportFailure(LPCSTR path)
{
    AfxMessageBox("Could not write the image\n" + CString(path), MB_OK | MB_ICONEXCLAMATION);
}

BOOL CVeltraneDoc::ExportImage()
{
    if (!m_source.IsValid())
        return FALSE;
    CString path;
    int filterIndex = 1;
    if (!ChooseExportFile(path, filterIndex))
        return FALSE;
    if (!ExportTo(path, ExportSizeModeForFilter(filterIndex)))
        return FALSE;
    // Only a folder an export was written into is where the next one starts.
    if (path.Find('\\') >= 0) {
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileString(kDocumentSection, kOutPathEntry, FolderOf(path));
    }
    return TRUE;
}

BOOL CVeltraneDoc::ExportTo(LPCSTR path, int sizeMode)
{
    const CString target(path);
    RedrawViews();
    CWaitCursor wait;
    int result = ImageOutOfMemory;
    // A photo whose full-size working images do not fit is a failed export
    // with its message, as a file that cannot be written is.
    try {
        CRasterImage image;
        ProcessFullSize(image);
        result = image.HasPixels() ? ImageOk : ImageOutOfMemory;
        // A reduced export is a JPEG; a name with another extension is
        // written at full size in that extension's format.
        if (result == ImageOk && sizeMode != ExportFullSize && IsJpegExtension(FileExtension(target))) {
            const SIZE reduced = ReducedExportSize(int(image.GetWidth()), int(image.GetHeight()),
                                                   ExportSizeMode(sizeMode));
            result = image.Resize(reduced, ResizeResampler, 0);
        }
        if (result == ImageOk)
            result = SaveByExtension(image, target);
    } catch (const std::bad_alloc&) {
        result = ImageOutOfMemory;
    } catch (CException* e) {
        e->Delete();
        result = ImageOutOfMemory;
    }
    if (result != ImageOk) {
        ReportExportFailure(target);
        return FALSE;
    }
    MarkRenderingSaved();
    return TRUE;
}

int CVeltraneDoc::BatchProcessFile(LPCSTR input, LPCSTR output, int width, int height, int sizeMode)
{
    return BatchProcessFile(input, output, width, height, sizeMode, GetToneSettings());
}

int CVeltraneDoc::BatchProcessFile(LPCSTR input, LPCSTR output, int width, int height, int sizeMode,
                                   const ToneSettings& settings)
{
    // No framework stands around the worker thread to catch a failed
    // allocation: a photo too large for memory is a failed file, like one
    // that cannot be read, instead of the end of the program.
    try {
        CRasterImage image;
        int result = LoadPhoto(input, image);
        if (result != ImageOk)
            return result;
        float scale = 1.0f;
        if (sizeMode == BatchFitted && width >= 1 && height >= 1) {
            const FittedSize fitted = FitIntoBox(int(image.GetWidth()), int(image.GetHeight()), width, height);
            result = image.Resize(SIZE{fitted.width, fitted.height}, ResizeResampler, 0);
            if (result != ImageOk)
                return result;
            scale = fitted.scale;
        }
        // The derived values are the step's own: the UI thread may run its
        // set-up while this file is being processed.
        const ToneRunValues run = DeriveToneRun(settings, scale);
        {
            CToneProcessor processor;
            processor.SetSourceRGB(image.GetPixels(), int(image.GetWidth()), int(image.GetHeight()));
            RunToneSetup(processor, settings, run, nullptr, nullptr);
            processor.GetResultRGB(image.GetPixels(), int(image.GetWidth()), int(image.GetHeight()));
        }
        result = SaveByExtension(image, output);
        if (result != ImageOk || sizeMode != BatchFullAndFitted || width < 1 || height < 1)
            return result;
        const FittedSize fitted = FitIntoBox(int(image.GetWidth()), int(image.GetHeight()), width, height);
        result = image.Resize(SIZE{fitted.width, fitted.height}, ResizeResampler, 0);
        if (result == ImageOk)
            result = SaveByExtension(image, ReducedCopyPath(output));
        return result;
    } catch (const std::bad_alloc&) {
        return ImageOutOfMemory;
    } catch (CException* e) {
        e->Delete();
        return ImageOutOfMemory;
    }
}
