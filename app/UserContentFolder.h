// CUserContentFolder: a per-user, writable copy of content shipped in the
// program's folder. For a product folder name and a content version it
// manages sub-folders of My Documents\<product>: creates them on first use,
// fills them from the sub-folder of the same name beside the executable,
// tops them up once whenever the content version rises above the one
// recorded in the profile ("Sync"\<sub-folder>), and lists their files.
// Files already in the user's folder are never overwritten. Objects are
// short-lived locals of the UI thread.
#pragma once

#include <windows.h>

#include "platform/framework/arrays.h"
#include "platform/framework/cstring.h"

class CUserContentFolder {
public:
    CUserContentFolder(LPCSTR productFolder, int contentVersion);
    virtual ~CUserContentFolder();

    // The user's My Documents folder; "" when the system gives none.
    // Virtual so that tests can place it in a folder of their own.
    virtual CString GetDocumentsFolder() const;
    // The folder whose sub-folders hold the shipped content: the program's.
    virtual CString GetShippedContentFolder() const;

    // My Documents\<product>\<subFolder>, whether it exists or not; "" without
    // a documents folder.
    CString GetSubFolderPath(LPCSTR subFolder) const;
    // My Documents\<product>\<subFolder>, created and filled when it does not
    // exist; with topUp, an existing one gets the shipped files it lacks.
    // "" (and nothing created) without a documents folder.
    CString GetContentFolder(LPCSTR subFolder, BOOL topUp);
    // Tops the sub-folder up once when version is above the recorded one;
    // 1 when it did, else 0.
    int SyncContentVersion(int version, LPCSTR subFolder);
    // The sub-folder after a version check.
    CString GetSyncedFolder(LPCSTR subFolder);
    // Appends the sub-folder's files named *.<extension>, sorted without
    // regard to case, after a version check; returns the sub-folder.
    CString ListFiles(LPCSTR subFolder, LPCSTR extension, CStringArray& files);

    // Appends the full paths of folder's files named *.<extension> (no
    // directories); with sort, the whole array is then sorted by the
    // lower-cased names, entries keeping their own case.
    static void ListFolderFiles(const CString& folder, LPCSTR extension, CStringArray& files, BOOL sort);
    // Copies every file of source that destination lacks.
    static void CopyFolderFiles(const CString& source, const CString& destination);

private:
    int m_contentVersion;
    CString m_productFolder;
};
