// CReplacingFile: the framework's file over files::ReplacingWriter, a file
// that replaces its target only once it is complete (its bytes go to a side
// file beside the target; Close moves it over the target, Abort and the
// destructor remove it). Written and read through CFile's operations and
// CArchive like any other file.
#pragma once

#include "platform/files/replacing_writer.h"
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

private:
    files::ReplacingWriter m_writer;
};
