// CReplacingFile: a file that replaces its target only once it is complete.
// Its bytes go to a new side file in the target's folder, named
// "<target>.<process id>-<number>.part" and created so that no other writer
// holds the same name; Close moves it over the target, Abort (and the
// destructor) removes it. Whatever goes wrong first (a full disk, a failed
// write, the process killed), the target stays as it was. A target marked
// read-only is never replaced (Close fails). Paths past MAX_PATH are
// written as they are read (WideFilePath).
//
// While it is written the side file is kept from every other writer, also
// from a program in another Wine prefix, which shares no open files with
// this one: it is open without sharing and locked. Opening first removes
// the side files of the same target that no writer holds any more, left by
// a process that ended before it closed or aborted.
#pragma once

#include "platform/framework/file.h"

class CReplacingFile : public CFile {
public:
    CReplacingFile() = default;
    ~CReplacingFile() override;

    // Opens a new side file for target, for writing whatever the flags say.
    // FALSE (and the exception filled in when one is given) when none can
    // be created.
    BOOL Open(LPCSTR target, UINT flags = modeCreate | modeWrite, CFileException* error = nullptr) override;
    // Moves the complete file over the target; throws CFileException, and
    // removes the side file, when the file cannot be finished or replace it.
    void Close() override;
    // Removes the side file; the target stays as it was.
    void Abort() override;

    const CString& GetSidePath() const { return m_side; }

private:
    CString m_side;
};
