/*
 * Keeps the batch export's settings in the application profile and derives, for each input, the
 * folder and file name its output is written to. BatchOutputFolder's result is the folder that
 * BatchOutputFor joins the name onto. The Is... checks test settings before a run, and the text
 * helpers build the progress, remaining-time and end labels. BatchInputSet holds files by
 * normalised path and, where the file can be opened, by volume and file index, so a second
 * spelling of a held file is still matched.
 */
#include "browser/BatchRules.h"

#include "platform/framework/app.h"
#include "rules/ExportRules.h"
#include "rules/PathText.h"

const char kBatchSection[] = "Batch";
const char kBatchKeepFilesEntry[] = "KeppFiles";

namespace {

const char kVtrn[] = "_vtrn";

}  // namespace

void BatchSettings::Load()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // Each read passes the field's current value as the default, so an entry missing from the
    // profile keeps the struct's initial value.
    outputType = int(app->GetProfileInt(kBatchSection, "OutputType", outputType));
    format = int(app->GetProfileInt(kBatchSection, "Format", format));
    sizeType = int(app->GetProfileInt(kBatchSection, "SizeType", sizeType));
    width = int(app->GetProfileInt(kBatchSection, "Width", width));
    height = int(app->GetProfileInt(kBatchSection, "Heigh", height));
    keepFiles = int(app->GetProfileInt(kBatchSection, kBatchKeepFilesEntry, keepFiles));
    prefix = app->GetProfileString(kBatchSection, "Prefix", prefix);
    suffix = app->GetProfileString(kBatchSection, "Suffix", suffix);
    path = app->GetProfileString(kBatchSection, "Path", path);
}

void BatchSettings::Save() const
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    app->WriteProfileInt(kBatchSection, "OutputType", outputType);
    app->WriteProfileInt(kBatchSection, "Format", format);
    app->WriteProfileInt(kBatchSection, "SizeType", sizeType);
    app->WriteProfileInt(kBatchSection, "Width", width);
    app->WriteProfileInt(kBatchSection, "Heigh", height);
    app->WriteProfileInt(kBatchSection, kBatchKeepFilesEntry, keepFiles);
    app->WriteProfileString(kBatchSection, "Prefix", prefix);
    app->WriteProfileString(kBatchSection, "Suffix", suffix);
    app->WriteProfileString(kBatchSection, "Path", path);
    // Under type 2 Path is stored a second time, under "SubFolder".
    if (outputType == BatchSubFolder)
        app->WriteProfileString(kBatchSection, "SubFolder", path);
}

CString BatchExtension(int format)
{
    switch (format) {
    case BatchPng: return ".png";
    case BatchTiff: return ".tif";
    default: return ".jpg";
    }
}

CString BatchOutputFolder(const BatchSettings& settings, const CString& input)
{
    switch (settings.outputType) {
    case BatchOneFolder:
        return settings.path;
    case BatchSubFolder: {
        // Leading and trailing backslashes are trimmed so that exactly one backslash joins the
        // name below the input's folder: "\out\" becomes "out".
        CString sub = settings.path;
        sub.TrimLeft("\\");
        sub.TrimRight("\\");
        return FolderOf(input) + "\\" + sub;
    }
    // Type 0, and any type value not listed, writes next to the input.
    default:
        return FolderOf(input);
    }
}

BatchOutputName BatchOutputFor(const BatchSettings& settings, const CString& input, CString folder)
{
    BatchOutputName name;
    name.shownName = FileNameOf(input);
    CString stem = name.shownName;
    // Only the last dot ends the stem: "a.b.tif" gives "a.b", and a name with no dot is used
    // whole.
    const int dot = stem.ReverseFind('.');
    if (dot >= 0)
        stem = stem.Left(dot);
    CString suffix = settings.suffix;
    // Under type 0 with neither prefix nor suffix the output would take the input's stem in the
    // input's own folder, so kVtrn is used as the suffix.
    if (settings.outputType == BatchNextToInput && settings.prefix.IsEmpty() && settings.suffix.IsEmpty())
        suffix = kVtrn;
    const CString base = settings.prefix + stem + suffix;
    const CString extension = BatchExtension(settings.format);
    // Only one trailing backslash is dropped, so the join below does not double it.
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == '\\')
        folder = folder.Left(folder.GetLength() - 1);
    name.fileName = base + extension;
    name.path = folder + "\\" + name.fileName;
    // Case is ignored. For example, type 1 with the input's own folder, no affixes, JPEG output
    // and input "a.jpg" would give the input's path, so kVtrn is put between base and extension.
    if (name.path.CompareNoCase(input) == 0)
        name.path = folder + "\\" + base + kVtrn + extension;
    return name;
}

BOOL IsValidNamePart(const CString& text)
{
    if (text.Find("..") >= 0 || text.FindOneOf("\\/:*?\"<>|") >= 0)
        return FALSE;
    for (int i = 0; i < text.GetLength(); ++i) {
        // The BYTE cast keeps characters above 0x7F, which are negative as signed char, from
        // counting as control characters.
        if (BYTE(text[i]) < 0x20 || text[i] == 0x7F)
            return FALSE;
    }
    return TRUE;
}

BOOL IsValidSubPath(const CString& path)
{
    if (path.IsEmpty())
        return FALSE;
    CString rest = path;
    // "out\" is accepted as "out", while "\" becomes empty and fails. Any other backslash fails,
    // so only one folder level is allowed.
    if (rest[rest.GetLength() - 1] == '\\')
        rest = rest.Left(rest.GetLength() - 1);
    return !rest.IsEmpty() && rest.FindOneOf(" #%;/\\") < 0 && rest != "..";
}

BOOL IsValidBatchSize(int width, int height)
{
    // Zero is accepted for either side.
    return width >= 0 && height >= 0 && width <= kBatchMaxSide && height <= kBatchMaxSide;
}

CString BatchProgressText(int index, int total)
{
    if (total < 1)
        return CString();
    // For example, total 16 and index 4 give int(2.0 × 4) = 8 '>' characters, and index 0 gives an
    // empty bar.
    return CString('>', int(32.0 / total * index));
}

int BatchAverage(int average, DWORD elapsed)
{
    // The first file has no earlier average, so its time counts in full. After that, the new time
    // and the old average are halved together: 1000 and 3000 give 2000.
    if (average == 0)
        average = int(elapsed);
    return int((long long)(elapsed) + average) / 2;
}

CString BatchRemainingText(int average, int total, int index)
{
    // For example, average 2000 ms, total 10 and index 3 give 7 × 2 s = 14, shown as "0 min 14
    // sec".
    const int seconds = int(average * 0.001 * (total - index));
    CString text;
    text.Format("Remaining Time: %d min %d sec", seconds / 60, seconds % 60);
    return text;
}

CString BatchFinishedText(int failed, int done)
{
    if (failed == 0)
        return "Finished";
    CString text;
    text.Format("Finished: %d of %d files not written", failed, done);
    return text;
}

CString NormalisedPath(const CString& path)
{
    char full[MAX_PATH * 4];
    // A result of 0 is a failure, and one at or above the buffer size is the size it would need.
    // In both cases the raw path is kept.
    const DWORD length = GetFullPathNameA(path, sizeof full, full, nullptr);
    CString result = length > 0 && length < sizeof full ? CString(full) : path;
    // Lower-casing lets spellings that differ only in case compare equal.
    result.MakeLower();
    return result;
}

BatchInputSet::BatchInputSet(const std::vector<CString>& inputs)
{
    for (const CString& input : inputs)
        Add(input);
}

void BatchInputSet::Add(const CString& path)
{
    // The path is always held, but the identity only when the file can be opened, so a file that
    // does not yet exist is matched by path alone.
    m_paths.insert(NormalisedPath(path));
    std::pair<DWORD, ULONGLONG> id;
    if (Identity(path, id))
        m_ids.insert(id);
}

bool BatchInputSet::Holds(const CString& path) const
{
    // The path is tried first, and the file is opened only when it misses.
    if (m_paths.count(NormalisedPath(path)))
        return true;
    std::pair<DWORD, ULONGLONG> id;
    return Identity(path, id) && m_ids.count(id);
}

bool BatchInputSet::Identity(const CString& path, std::pair<DWORD, ULONGLONG>& id)
{
    // Access 0 asks for metadata only, backup semantics lets a folder open too, and full sharing
    // avoids clashing with other open handles.
    HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    const BOOL known = GetFileInformationByHandle(file, &info);
    // The handle is closed before the result is tested, so it is released on both paths.
    CloseHandle(file);
    if (!known)
        return false;
    // The 64-bit file index is built from its two halves and paired with the volume serial,
    // because the index alone is unique only within a volume.
    id = {info.dwVolumeSerialNumber, (ULONGLONG(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return true;
}

bool IsDirectlyIn(const CString& path, const CString& folder)
{
    // The parent is everything before the last backslash: "c:\out\a.jpg" in "C:\Out\" gives
    // "c:\out" on both sides, which is true, while a file in "c:\out\sub" gives false.
    CString parent = NormalisedPath(path);
    const int slash = parent.ReverseFind('\\');
    if (slash < 0)
        return false;
    parent = parent.Left(slash);
    CString expected = NormalisedPath(folder);
    // Trailing backslashes are trimmed on both sides, so a root folder "c:\" matches the parent
    // "c:" of "c:\a.jpg".
    expected.TrimRight("\\");
    parent.TrimRight("\\");
    return parent == expected;
}
