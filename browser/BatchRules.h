// The rules of a batch export apart from its dialog and thread: the stored
// settings, where each input's output goes and how it is named, the checks
// the dialog makes before a run, the progress and remaining-time texts, and
// the guard that keeps a run from writing over any of its own inputs or
// over an output it has already written.
#pragma once

#include <windows.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/framework/arrays.h"
#include "platform/framework/cstring.h"
#include "rules/ExportRules.h"

// Where the outputs go.
enum BatchOutputType {
    BatchNextToInput = 0,  // in each input's folder
    BatchOneFolder = 1,    // all in the folder Path
    BatchSubFolder = 2,    // in the sub-folder Path of each input's folder
};

// The formats of the format list, in its order.
enum BatchFormat {
    BatchJpeg = 0,
    BatchPng = 1,
    BatchTiff = 2,
};

// The largest width or height a batch fits photos into: the largest side a
// JPEG (the default output) can hold.
const int kBatchMaxSide = 65500;

// The dialog's settings, as stored in the profile section "Batch".
struct BatchSettings {
    int outputType = BatchNextToInput;
    int sizeType = BatchFullSize;  // a BatchSizeMode
    int width = 1200;
    int height = 900;
    CString prefix;
    CString suffix = "_vtrn";
    CString path;
    int keepFiles = 0;
    int format = BatchJpeg;

    // Reads and writes the values of the application's profile; the save
    // also stores Path as "SubFolder" when the type is 2.
    void Load();
    void Save() const;
};

// The profile names the dialog and the document share.
extern const char kBatchSection[];
extern const char kBatchKeepFilesEntry[];

// ".jpg", ".png" or ".tif" for a format index (".jpg" for any other).
CString BatchExtension(int format);

// The folder an input's output goes to before any sub-folder is made:
// the input's folder (type 0), Path (type 1), or Path without its leading
// and trailing backslashes below the input's folder (type 2).
CString BatchOutputFolder(const BatchSettings& settings, const CString& input);

// The names of one input's output.
struct BatchOutputName {
    CString shownName;  // the input's file name, extension included
    CString fileName;   // prefix + name + suffix + extension
    CString path;       // the output's full path
};
// The output of input in folder: the suffix "_vtrn" when type 0 has neither
// prefix nor suffix, one trailing backslash of folder dropped, and
// "_vtrn" added once more when the path would name the input itself.
BatchOutputName BatchOutputFor(const BatchSettings& settings, const CString& input, CString folder);

// A prefix or suffix: no \ / : * ? " < > |, no control character, no "..".
BOOL IsValidNamePart(const CString& text);
// A sub-folder name of type 2: after one trailing backslash is dropped, not
// empty, none of space # % ; / \ and not "..".
BOOL IsValidSubPath(const CString& path);
// A fit size the engine can hold: both sides from 0 to kBatchMaxSide.
BOOL IsValidBatchSize(int width, int height);

// The progress bar of text after file index (0-based) of total: ">"
// repeated 32 x index / total times.
CString BatchProgressText(int index, int total);
// The running average after a file that took elapsed milliseconds.
int BatchAverage(int average, DWORD elapsed);
// "Remaining Time: %d min %d sec" for total - index files at average ms.
CString BatchRemainingText(int average, int total, int index);
// The end of a run: "Finished" when every file of done was written, else
// how many were not.
CString BatchFinishedText(int failed, int done);

// The normalised full path of a file: absolute, lower-cased.
CString NormalisedPath(const CString& path);

// The files a run must not write over, by normalised path and, for those
// that exist, by file identity (volume and file index), so that a link or an
// alias of one is recognised as that file: the run's inputs from the start,
// and each output once the run has written it.
class BatchInputSet {
public:
    explicit BatchInputSet(const std::vector<CString>& inputs);
    // Takes path in as one more file not to write over.
    void Add(const CString& path);
    // Whether writing path would write over one of the files held.
    bool Holds(const CString& path) const;

private:
    static bool Identity(const CString& path, std::pair<DWORD, ULONGLONG>& id);
    std::set<CString> m_paths;
    std::set<std::pair<DWORD, ULONGLONG>> m_ids;
};

// Whether path lies directly in folder, both normalised.
bool IsDirectlyIn(const CString& path, const CString& folder);
