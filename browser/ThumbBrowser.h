// CThumbBrowser: the grid of folders and image files of one folder, with a
// parent item, type-to-search, a thumbnail per image loaded by two worker
// threads, a scroll bar and overscroll springs of its own, a large preview on
// a right-click and a bar of favourite folders along its bottom.
//
// It reports to its parent with posted WM_HSCROLL messages (code in the low
// word, index in the high word, the browser's window in lParam): 4 after
// every listing while a file-output list is attached, 8 with the item index
// when an image item is double-clicked.
//
// Without a window (the batch dialog, the open-folder command) it only
// lists: no focus, no notification, no thread.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <vector>

#include "browser/BrowserGeometry.h"
#include "browser/FavouritesBar.h"
#include "browser/FittedName.h"
#include "browser/ListScrollBar.h"
#include "browser/ThumbLoading.h"
#include "imaging/RasterImage.h"
#include "platform/framework/arrays.h"
#include "platform/framework/cstring.h"
#include "platform/framework/message_map.h"
#include "platform/framework/wnd.h"

class CFolderList;

// One entry of the listing.
struct BrowserItem {
    // Folders: full path without a trailing backslash; drives: their root
    // ("C:\"); the parent item: the current folder followed by "..".
    CString path;
    BYTE folder = 0;  // 1 for folders, drives and parent items
    // Its name as its caption shows it, measured when first painted.
    std::optional<CFittedName> caption;
};

// Codes the browser posts to its parent.
enum BrowserNotify {
    BrowserListed = 4,
    BrowserChosen = 8,
};

class CThumbBrowser : public CWnd {
public:
    // Reads the favourites from favouritesFolder (the program's: the
    // all-users application-data folder; empty: none are read or saved).
    explicit CThumbBrowser(const CString& favouritesFolder);
    ~CThumbBrowser() override;

    // Window.
    // Creates the browser over a placeholder of parent (its left edge moved
    // right by leftInset) as a visible child with id 123456; an existing
    // window is only shown.
    BOOL CreateOver(CWnd* parent, CWnd* placeholder, int leftInset);
    // Loads the icons from the program folder, sizes thumbnails and starts
    // the loaders that do not run.
    void LoadIcons();
    void UpdateLayout();

    // Listing.
    // Goes to a folder, to a folder's parent ("...\.." paths) or, for an
    // empty path, to the drive list. sync: the folder list follows (a
    // double-click, a favourites tab, the folder-up button; not when the
    // folder list itself or the host's set-up moves the browser). The
    // selected item stays selected where the new listing holds it (else
    // none).
    void SetFolder(CString path, BOOL sync);
    void ListFolder(CString folder);
    // Appends a folder's image files to the file-output list.
    void ListFolderFiles(CString folder);
    // Lists the current folder again; the selected item stays selected
    // where the listing still holds it (else none).
    void Refresh();
    void Refilter();
    // Goes to the parent folder; the folder list follows.
    void GoUp() { SetFolder(m_currentFolder + "..", TRUE); }
    static BOOL IsAcceptedFile(LPCSTR path);
    void AddItem(LPCSTR path, BOOL folder);
    void ClearItems();
    int GetItemCount() const { return int(m_items.size()); }
    const BrowserItem& GetItem(int i) const { return *m_items[size_t(i)]; }
    int HitTest(int x, int y) const;
    int GetCurrentItem() const { return m_currentItem; }
    // The item named path (compared without regard to case) becomes the
    // selection; none when the listing does not hold it.
    void SelectItem(const CString& path);
    // The selected item's path; empty without a selection.
    CString GetSelectedPath() const;
    void GetSelectedFiles(CStringArray& files) const;
    void NotifyParent(int code, int index);

    // Thumbnails.
    void RequestThumbnail(const CString& path) { GetSlots().Request(path.str()); }
    void ClearSlots() { GetSlots().Clear(); }
    // The thumbnail cache, for measuring it.
    ThumbSlots<CRasterImage>& GetSlots() { return m_loading.GetSlots(); }

    // Scrolling and preview.
    BOOL HandleMouseWheel(UINT keys, short delta, int screenX, int screenY);
    void ScrollByWheel(short delta);
    void ScrollHome();
    void ScrollEnd();
    void PageUp();
    void PageDown();
    void ShowPreview(int index);
    BOOL IsPreviewShown() const { return m_preview.HasPixels(); }

    // Favourites: the bar along the bottom (see CFavouritesBar).
    void AddFavourite(const CString& path, POINT screenPoint) { m_favouritesBar.Add(path, screenPoint); }
    BOOL StartFavouriteRemoval(int x, int y) { return m_favouritesBar.StartRemoval(x, y); }
    BOOL IsFavourite(const CString& path) const { return m_favouritesBar.Contains(path); }
    const CStringArray& GetFavourites() const { return m_favouritesBar.GetList(); }
    CString GetFavouritesPath() const { return m_favouritesBar.GetFilePath(); }

    BOOL PreTranslateMessage(MSG* msg) override;

    // Set and read by the host.
    CStringArray* m_fileOutput = nullptr;
    CFolderList* m_folderList = nullptr;
    CString m_currentFolder;
    int m_scrollOffset = 0;
    int m_selection = -1;
    int m_doubleClick = 0;
    CString m_searchText;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT id);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMouseLeave();
    afx_msg LRESULT OnLoaderEnded(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    // The drive list as folder items.
    void AddDriveItems();
    BrowserGrid Grid() const;
    RECT Client() const;
    // The scroll bar as last painted.
    CListScrollBar::Track BarTrack() const;
    void Repaint();
    void StartSpringIfNeeded();
    void TakeFocus();
    void UpdateCursor();
    // Painting.
    BOOL DrawItem(CDC* dc, const RECT& cell, int index);
    void DrawThumbnail(CDC* dc, const RECT& cell, const CString& path);
    void PaintScrollBar(CDC* dc, const RECT& client, int limit);
    void PaintSearchBar(CDC* dc, const RECT& client);
    void PaintPreview(CDC* dc, const RECT& client);

    CFavouritesBar m_favouritesBar;
    // The captions' glyph format and ellipsis, measured at the first paint.
    UINT m_captionFormat = 0;
    CFittedName m_captionEllipsis;
    int m_thumbWidth = 100;
    int m_thumbHeight = 100;
    CRasterImage m_preview;
    CString m_previewCaption;
    CListScrollBar m_bar{20};
    RECT m_trackRect = {};  // the scroll bar as last painted
    CRasterImage m_spinner;
    RECT m_clearBox = {};
    int m_newSearch = 1;
    CRasterImage m_folderIcon;
    CRasterImage m_parentIcon;
    HCURSOR m_handCursor = nullptr;
    int m_pressed = 0;
    int m_scrollLimit = 10;
    int m_currentItem = 0;
    CPoint m_pressPoint;
    CPoint m_lastPoint;
    float m_cellAspect = 0.75f;
    int m_columns = 4;
    std::vector<std::unique_ptr<BrowserItem>> m_items;
    // Its loaders repaint the browser's window: started by LoadIcons,
    // stopped when the window goes.
    CThumbLoading m_loading;
};
