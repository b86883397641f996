// The preset file (".prs"): the tone settings of one preset as thirteen
// little-endian 32-bit words, 52 bytes with no header: the tone mode, the
// eleven float fields from channel blur to polariser in a fixed order, and
// a zero word. The two fields the tone set-up derives for every run (engine
// mode and scaled radius) are not stored. Beside each preset lies its
// 74 x 50 JPEG preview of the same name; "_default_.jpg" stands in for a
// missing one. The rules that turn file names into the names the preset
// list shows, and that decide which typed names may become preset files,
// live here too.
#pragma once

#include <windows.h>

#include "platform/framework/cstring.h"
#include "rules/ToneSettings.h"

const UINT kPresetFileSize = 52;
// The preview's size in pixels.
const int kPresetPreviewWidth = 74;
const int kPresetPreviewHeight = 50;

enum class PresetReadResult {
    Ok,
    CannotOpen,   // no such file, or it cannot be read
    TooShort,     // fewer than 52 bytes
    BadToneMode,  // the first word is not a tone mode 0 to 3
    NotFinite,    // a float word is not a finite number
};

// The 52 bytes of settings.
void EncodePresetRecord(const ToneSettings& settings, BYTE record[kPresetFileSize]);
// The stored fields of a record of size bytes into settings. The whole
// record is checked first: on anything but Ok settings stay as they were.
// Bytes past the 52nd are ignored; finite values outside the sliders'
// ranges are taken as they are (the preset pane brings them into range
// before it applies them).
PresetReadResult DecodePresetRecord(const BYTE* record, UINT size, ToneSettings& settings);

// Writes settings to path, replacing a file there only once the new one is
// complete (CReplacingFile); FALSE, and path as it was, when the file could
// not be written.
BOOL WritePresetFile(LPCSTR path, const ToneSettings& settings);
// Removes from the preset folder the side files of preset files and their
// previews (".prs", ".jpg") that no running writer holds: what a save left
// when its process ended before it finished.
void RemoveLeftoverPresetFiles(const CString& folder);
// Reads path whole, then decodes it into settings (unchanged unless Ok).
PresetReadResult ReadPresetFile(LPCSTR path, ToneSettings& settings);
// The message for a file that did not read, "Title\nbody"; "" for Ok and
// for a file that cannot be opened (a preset removed behind the program's
// back changes nothing and says nothing).
CString PresetReadMessage(PresetReadResult result, const CString& path);

// The name the preset list shows for a preset file: the file name without
// its extension; a leading digit is dropped from a longer name (it orders
// the list) and the first character is upper-cased: 3portrait.prs lists as
// Portrait, 7.prs as 7.
CString PresetDisplayName(const CString& path);
// The name the delete question names: the file name without extension,
// first character upper-cased (a leading digit stays).
CString PresetTitle(const CString& path);
// The preset's name after it was applied: the file name without its last
// four characters; "" for a path with no backslash past its first character.
CString PresetNameOfPath(const CString& path);
// The preview beside a preset file: its own when it exists, else the
// folder's "_default_.jpg".
CString PresetPreviewPath(const CString& path);

// Why a typed name cannot become a preset file in folder: "" when it can,
// else the message to show ("Title\nbody"). A name is refused when it is
// empty, holds \ / : * ? " < > | or a control character, is a device name
// (CON, PRN, AUX, NUL, COM1-9, LPT1-9, also before a dot or trailing
// blanks), is "_default_" in any case, or makes a path too long.
CString CheckPresetName(const CString& name, const CString& folder);
