/*
 * Reads, writes, names and checks tone-preset files. A preset is a fixed record of kPresetFileSize
 * bytes. It holds the tone mode as a little-endian 32-bit word, then the eleven floats of
 * kFloatWords as raw bits in that order, then a zero word at byte 48. Decoding checks the size,
 * the mode's range and that each float is finite before touching the caller's settings. The
 * remaining functions derive display names, preview paths and error messages from a preset's path,
 * and check names typed for new presets.
 */
#include "browser/PresetFile.h"

#include <cmath>
#include <cstring>

#include "platform/files/side_files.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/file.h"
#include "platform/framework/replacing_file.h"
#include "rules/PathText.h"

namespace {

// The float words in file order, after the tone mode.
float ToneSettings::* const kFloatWords[] = {
    &ToneSettings::channelBlur,     &ToneSettings::radius,         &ToneSettings::strength,
    &ToneSettings::shadowRecovery,  &ToneSettings::highlightRecovery, &ToneSettings::colour,
    &ToneSettings::contrast,        &ToneSettings::haloSuppression, &ToneSettings::exposure,
    &ToneSettings::dynamicRange,    &ToneSettings::polarizer,
};

// Least significant byte first, whatever the host's byte order: 0x01020304 is stored as 04 03 02
// 01.
void PutWord(BYTE* at, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        at[i] = BYTE(word >> (8 * i));
}

uint32_t GetWord(const BYTE* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// The file name without its extension: the path cut before its last '.',
// then the part after the last backslash.
CString BaseName(const CString& path)
{
    // For "C:\p\1warm.prs" the result is "1warm".
    const int dot = path.ReverseFind('.');
    return FileNameOf(dot >= 0 ? path.Left(dot) : path);
}

CString UpperFirst(CString name)
{
    // Only an ASCII lowercase first letter is changed; "ännchen" stays as it is.
    if (!name.IsEmpty() && name[0] >= 'a' && name[0] <= 'z')
        name.SetAt(0, char(name[0] - 'a' + 'A'));
    return name;
}

bool IsDeviceName(CString name)
{
    // Windows takes a device name also before a dot and before trailing
    // blanks: "con.old" and "nul " name the devices.
    const int dot = name.Find('.');
    if (dot >= 0)
        name = name.Left(dot);
    name.TrimRight(" ");
    name.MakeUpper();
    if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL")
        return true;
    // This accepts COM1 to COM9 and LPT1 to LPT9; COM0 and two-digit numbers pass as ordinary
    // names.
    return name.GetLength() == 4 && (name.Left(3) == "COM" || name.Left(3) == "LPT") && name[3] >= '1' &&
           name[3] <= '9';
}

}  // namespace

void EncodePresetRecord(const ToneSettings& settings, BYTE record[kPresetFileSize])
{
    PutWord(record, uint32_t(settings.toneMode));
    for (size_t i = 0; i < sizeof kFloatWords / sizeof kFloatWords[0]; ++i) {
        uint32_t bits;
        // The float's bit pattern is copied, not converted, so every value survives a write and
        // read exactly.
        std::memcpy(&bits, &(settings.*kFloatWords[i]), 4);
        PutWord(record + 4 * (i + 1), bits);
    }
    PutWord(record + 48, 0);
}

PresetReadResult DecodePresetRecord(const BYTE* record, UINT size, ToneSettings& settings)
{
    if (size < kPresetFileSize)
        return PresetReadResult::TooShort;
    // Decoding goes into a copy, so settings change only when every word passes; fields outside
    // the record keep their earlier values.
    ToneSettings read = settings;
    read.toneMode = int32_t(GetWord(record));
    if (read.toneMode < ToneModeNormal || read.toneMode > ToneModeExtreme)
        return PresetReadResult::BadToneMode;
    for (size_t i = 0; i < sizeof kFloatWords / sizeof kFloatWords[0]; ++i) {
        const uint32_t bits = GetWord(record + 4 * (i + 1));
        float value;
        std::memcpy(&value, &bits, 4);
        if (!std::isfinite(value))
            return PresetReadResult::NotFinite;
        read.*kFloatWords[i] = value;
    }
    settings = read;
    return PresetReadResult::Ok;
}

BOOL WritePresetFile(LPCSTR path, const ToneSettings& settings)
{
    BYTE record[kPresetFileSize];
    EncodePresetRecord(settings, record);
    CReplacingFile file;
    if (!file.Open(path))
        return FALSE;
    try {
        // The archive buffers the record; its Close flushes it before the file is closed, so a
        // failure in either step reaches the handler.
        CArchive ar(&file, CArchive::store, 4096);
        ar.Write(record, kPresetFileSize);
        ar.Close();
        file.Close();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        return FALSE;
    }
    return TRUE;
}

void RemoveLeftoverPresetFiles(const CString& folder)
{
    if (folder.IsEmpty())
        return;
    // Only side files whose target ends in prs or jpg are considered.
    files::RemoveUnheldSideFiles(static_cast<LPCSTR>(folder), [](const std::string& target) {
        const CString extension = FileExtension(target.c_str());
        return extension == "prs" || extension == "jpg";
    });
}

PresetReadResult ReadPresetFile(LPCSTR path, ToneSettings& settings)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return PresetReadResult::CannotOpen;
    BYTE record[kPresetFileSize];
    UINT size = 0;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        // Read returns the number of bytes actually read, so a file shorter than a record is
        // reported as TooShort by DecodePresetRecord.
        size = ar.Read(record, kPresetFileSize);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        return PresetReadResult::CannotOpen;
    }
    file.Abort();
    return DecodePresetRecord(record, size, settings);
}

CString PresetReadMessage(PresetReadResult result, const CString& path)
{
    CString why;
    // CannotOpen and Ok both take the default branch and give an empty message.
    switch (result) {
    case PresetReadResult::TooShort:
        why = "it is shorter than a preset file";
        break;
    case PresetReadResult::BadToneMode:
        why = "its tone mode is not one of the four";
        break;
    case PresetReadResult::NotFinite:
        why = "it holds a value that is not a number";
        break;
    default:
        return CString();
    }
    // For "C:\p\warm.prs" with BadToneMode this gives "Preset manager\nThe preset 'warm' was not
    // applied: its tone mode is not one of the four."
    return "Preset manager\nThe preset '" + BaseName(path) + "' was not applied: " + why + ".";
}

CString PresetDisplayName(const CString& path)
{
    CString name = BaseName(path);
    // A leading digit is dropped only when more follows: "2vivid" shows as "Vivid", while "7"
    // stays "7".
    if (name.GetLength() > 1 && name[0] >= '0' && name[0] <= '9')
        name = name.Mid(1);
    return UpperFirst(name);
}

CString PresetTitle(const CString& path)
{
    return UpperFirst(BaseName(path));
}

CString PresetNameOfPath(const CString& path)
{
    const int slash = path.ReverseFind('\\');
    // A path with no backslash, or with one only at its start, gives an empty name. Otherwise the
    // last four characters are cut as the extension: "C:\p\warm.prs" gives "warm".
    if (slash <= 0)
        return CString();
    const CString file = path.Mid(slash + 1);
    return file.Left(file.GetLength() - 4);
}

CString PresetPreviewPath(const CString& path)
{
    // The preset's own preview swaps the last three characters for jpg; when that file does not
    // exist, the folder's _default_.jpg is returned.
    const CString own = path.Left(path.GetLength() - 3) + "jpg";
    if (::GetFileAttributesA(own) != INVALID_FILE_ATTRIBUTES)
        return own;
    return path.Left(path.ReverseFind('\\')) + "\\_default_.jpg";
}

CString CheckPresetName(const CString& name, const CString& folder)
{
    const char kTitle[] = "Preset manager\n";
    if (name.IsEmpty())
        return CString(kTitle) + "Please type a name for the preset.";
    for (int i = 0; i < name.GetLength(); ++i) {
        const unsigned char c = (unsigned char)name[i];
        // Control characters, DEL and the characters Windows forbids in file names are refused.
        if (c < 32 || c == 127 || std::strchr("\\/:*?\"<>|", c))
            return CString(kTitle) + "A preset name cannot hold any of the characters \\ / : * ? \" < > |.";
    }
    if (IsDeviceName(name))
        return CString(kTitle) + "'" + name + "' is a name Windows keeps for a device; please choose another.";
    // _default_ is refused in any letter case, since its .jpg is the shared preview that
    // PresetPreviewPath falls back to.
    if (name.CompareNoCase("_default_") == 0)
        return CString(kTitle) + "'_default_' names the preview of presets without one; please choose another name.";
    // The longer of the two files, name.prs and name.jpg, with its folder.
    if (folder.GetLength() + 1 + name.GetLength() + 4 >= MAX_PATH)
        return CString(kTitle) + "The name is too long for a file in the preset folder.";
    // An empty string means the name is accepted.
    return CString();
}
