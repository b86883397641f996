/*
 * Reads an RT_TOOLBAR resource from the framework's resource module into a button size and a list
 * of command ids.
 */
#include "platform/toolkit/toolbar_resource.h"

#include "platform/framework/module.h"

BOOL LoadToolBarResource(UINT id, CSize& buttonSize, std::vector<UINT>& ids)
{
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_TOOLBAR);
    if (!found)
        return FALSE;
    DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    const WORD* words = loaded ? static_cast<const WORD*>(LockResource(loaded)) : nullptr;
    // version, width, height, count, then count ids.
    if (!words || size < 4 * sizeof(WORD) || words[0] != 1)
        return FALSE;
    DWORD count = words[3];
    // Rejects counts larger than the data: a 10-byte resource holds count 1 (8 header bytes plus
    // 2), while count 2 would need 12.
    if ((4 + count) * sizeof(WORD) > size)
        return FALSE;
    buttonSize = CSize(words[1], words[2]);
    ids.assign(words + 4, words + 4 + count);
    return TRUE;
}
