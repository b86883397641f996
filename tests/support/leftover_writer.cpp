// A writer that a test ends while it writes, as a kill ends the program in
// the middle of a save: it opens each file it is given through the
// program's own writers, writes part of it, says so and waits to be ended.
//
//   leftover_writer EVENT REPORT image TARGET...   the image kit's destination
//                        (exports, batch outputs, preset previews)
//   leftover_writer EVENT REPORT file TARGET...    the framework's replacing
//                        file through an archive (preset files, favourites)
//   leftover_writer EVENT REPORT preview FOLDER    a raw preview being
//                        extracted: its temporary file in FOLDER, named as
//                        the preview path names it, and the kit's
//                        destination writing it
//
// Once every file is open it writes the file REPORT, a line "process ID"
// (it may be started through its launcher, in another process than the one
// its starter sees) and a line "temporary PATH" for each preview's
// temporary file, sets the named event EVENT and waits.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "imagekit.h"
#include "platform/framework/archive.h"
#include "platform/framework/replacing_file.h"

int main(int argc, char** argv)
{
    if (argc < 5)
        return 2;
    std::string report = "process " + std::to_string(GetCurrentProcessId()) + "\n";
    const std::string mode = argv[3];
    std::vector<std::unique_ptr<imagekit::Destination>> images;
    std::vector<std::unique_ptr<CReplacingFile>> files;
    std::vector<std::unique_ptr<CArchive>> archives;
    for (int i = 4; i < argc; ++i) {
        std::string target = argv[i];
        if (mode == "preview") {
            char temporary[MAX_PATH];
            if (!GetTempFileNameA(argv[i], "vtr", 0, temporary))
                return 1;
            target = temporary;
            report += std::string("temporary ") + temporary + "\n";
        }
        if (mode == "file") {
            files.push_back(std::make_unique<CReplacingFile>());
            if (!files.back()->Open(target.c_str()))
                return 1;
            archives.push_back(std::make_unique<CArchive>(files.back().get(), CArchive::store, 4096));
            const BYTE half[40] = {};
            archives.back()->Write(half, sizeof half);
            archives.back()->Flush();
        } else {
            images.push_back(imagekit::Destination::Create(target.c_str()));
            if (!images.back() || !images.back()->Write(std::vector<std::uint8_t>(65536, 0x5A)))
                return 1;
        }
    }
    HANDLE file = CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (file == INVALID_HANDLE_VALUE || !WriteFile(file, report.data(), DWORD(report.size()), &written, nullptr))
        return 1;
    CloseHandle(file);
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[1]);
    if (!ready || !SetEvent(ready))
        return 1;
    Sleep(INFINITE);
    return 0;
}
