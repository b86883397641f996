// Side files: the new files a ReplacingWriter writes beside their targets
// before moving them over them, named "<target>.<process id>-<number>.part",
// and the removal of what a writer that ended before it finished left
// behind: its side files, and other files of its own kind, that no running
// writer holds.
//
// A running writer holds its file open without sharing and locked, as a
// whole and exclusively (LockWhole). A file open without sharing in this
// Wine does not open for the removal; one locked by a writer in another
// Wine prefix, which shares no open files with this one, does not lock.
// The file is removed under the removal's own lock: a writer that created
// it a moment before cannot lock it and picks another name, and one that
// locks it as the lock goes finds it without a name, then or at its commit,
// and fails instead of losing its bytes.
#pragma once

#include <functional>
#include <string>

#include <windows.h>

namespace files {

// The folder part of path with its closing separator; "" when it has none.
std::string FolderPart(const std::string& path);

// A new side file's path for target, with a fresh random number. Process
// ids repeat between Wine prefixes, so the number is random.
std::string SideFilePath(const std::string& target);

// Whether name (a file name without folder) is one SideFilePath makes, and
// then the name of its target.
bool SideFileTarget(const std::string& name, std::string& target);

// Takes the lock a writer holds on its file while it writes: the whole of
// it, exclusively, failing at once when another holds any of it. Wine keeps
// such locks as the system's own file locks, so a program in another prefix
// sees them too.
bool LockWhole(HANDLE file);

// Removes path unless a running writer holds it; true when it is gone.
bool RemoveUnlessHeld(const std::string& path);

// Removes the files of folder that match the search pattern (such as
// "*.part"), whose names pass isLeftover, and that no running writer holds.
void RemoveUnheldFiles(const std::string& folder, const char* pattern,
                       const std::function<bool(const std::string& name)>& isLeftover);

// Removes the side files of folder whose target's name passes ofTarget and
// that no running writer holds.
void RemoveUnheldSideFiles(const std::string& folder, const std::function<bool(const std::string& target)>& ofTarget);

// Removes the side files of target (its name taken without regard to case)
// that no running writer holds.
void RemoveUnheldSideFilesOf(const std::string& target);

}  // namespace files
