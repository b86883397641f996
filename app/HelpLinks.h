// What a link of a help page does, and where a page named by a link is read
// from. The help pane and the quick guide show pages of the "help" folder of
// the program's folder; a click on a link either opens it in the shell (web
// and mail links), acts on the program, or names the next page to show.
// Page names come from the pages, which a user may edit: the paths made of
// them never leave the help folder (or, for the help pane, the program
// folder's "Plugins" folder).
#pragma once

#include <windows.h>

#include "htmlview.h"
#include "platform/framework/cstring.h"

enum class HelpLinkAction {
    Ignore,          // the link does nothing
    OpenInShell,     // a web or mail link: the control opens it itself
    OpenManual,      // the PDF manual of the program's folder
    OpenFiles,       // the main window's open-files command
    SaveAs,          // the main window's save-as command (the export dialog)
    ShowQuickGuide,  // the main window's quick-guide command
    SampleLink,      // a sample link, handed to the main window
    Close,           // the quick guide closes
    LoadPage,        // the link names a page to show
};

// The help pane's links: "http:", "https:" and "mailto:" in any case open in
// the shell; "command:" links, "print" and unknown actions do nothing;
// "manual", "browser", "save" and "quicktutorial" act; any other text is a
// page.
HelpLinkAction HelpPaneLinkAction(const CString& link);
// The quick guide's links: web and mail links as in the help pane;
// "backdrop", "source1" and "source2" are sample links; "manual"; "close:"
// in any case closes the window; any other text is a page.
HelpLinkAction QuickGuideLinkAction(const CString& link);

// What the help pane and the quick guide do alike with a clicked link,
// classified by classify: the result field becomes 1 for a web or mail link
// (the control opens it) and 0 for the rest, and "manual" opens the manual.
// Answers the action left for the window to carry out (Ignore for those
// done, and for a notification without link text, which is left as it is).
HelpLinkAction AnswerHelpLink(HTMLVIEW_LINK* link, HelpLinkAction (*classify)(const CString&));

// The file the help pane shows for page: the page of programFolder's help
// folder or, for names beginning with "Plugins\", of its Plugins folder.
// Names that would leave that folder ("..", drives, absolute paths) and
// pages that do not exist give the help folder's index.htm instead.
CString HelpPanePagePath(const CString& programFolder, const CString& page);
// The file the quick guide shows for page: the page of programFolder's
// help folder, whether or not it exists; "" for names that would leave it.
CString QuickGuidePagePath(const CString& programFolder, const CString& page);
