/*
 * Decides what a clicked help-page link does and which file a page name stands for.
 * HelpPaneLinkAction and QuickGuideLinkAction classify link text. AnswerHelpLink runs one of them,
 * fills the notification's result, opens the manual itself, and hands the remaining action back to
 * the window. The page-path functions send every user-editable name through Inside, so a path is
 * either inside the intended folder or empty.
 */
#include "HelpLinks.h"

#include "VeltraneApp.h"
#include "platform/framework/file.h"
#include "resource_path.h"

namespace {

bool StartsWithNoCase(const CString& text, LPCSTR prefix)
{
    // The length check comes before Left, so text shorter than the prefix never matches.
    const int length = lstrlenA(prefix);
    return text.GetLength() >= length && text.Left(length).CompareNoCase(prefix) == 0;
}

bool IsShellLink(const CString& link)
{
    return StartsWithNoCase(link, "http:") || StartsWithNoCase(link, "https:") ||
           StartsWithNoCase(link, "mailto:");
}

// The path of reference inside folder, or "" when it would leave it.
CString Inside(const CString& folder, const CString& reference)
{
    const auto path = htmlview::ResolvePageResource(folder.str(), reference.str());
    return path ? CString(*path) : CString();
}

const char kPluginsPrefix[] = "Plugins";

}  // namespace

HelpLinkAction HelpPaneLinkAction(const CString& link)
{
    if (IsShellLink(link))
        return HelpLinkAction::OpenInShell;
    if (StartsWithNoCase(link, "command:"))
        return HelpLinkAction::Ignore;
    // The words are looked up only after the shell and "command:" prefixes, so a "command:" link
    // never reaches this table.
    const struct {
        LPCSTR link;
        HelpLinkAction action;
    } kActions[] = {
        {"manual", HelpLinkAction::OpenManual},
        {"browser", HelpLinkAction::OpenFiles},
        {"save", HelpLinkAction::SaveAs},
        {"print", HelpLinkAction::Ignore},
        {"quicktutorial", HelpLinkAction::ShowQuickGuide},
    };
    for (const auto& a : kActions)
        if (link == a.link)
            return a.action;
    return HelpLinkAction::LoadPage;
}

HelpLinkAction QuickGuideLinkAction(const CString& link)
{
    if (IsShellLink(link))
        return HelpLinkAction::OpenInShell;
    if (link == "backdrop" || link == "source1" || link == "source2")
        return HelpLinkAction::SampleLink;
    if (link == "manual")
        return HelpLinkAction::OpenManual;
    if (StartsWithNoCase(link, "close:"))
        return HelpLinkAction::Close;
    return HelpLinkAction::LoadPage;
}

HelpLinkAction AnswerHelpLink(HTMLVIEW_LINK* link, HelpLinkAction (*classify)(const CString&))
{
    if (!link->linkText)
        return HelpLinkAction::Ignore;
    // The result is reset only once link text is known to exist; a notification without text
    // returns above and keeps its result.
    link->result = 0;
    const HelpLinkAction action = classify(link->linkText);
    switch (action) {
    case HelpLinkAction::OpenInShell:
        link->result = 1;
        return HelpLinkAction::Ignore;
    case HelpLinkAction::OpenManual:
        // The manual opens only when the application object exists, but the answer is Ignore
        // either way.
        if (CVeltraneApp* app = GetVeltraneApp())
            app->OpenManual();
        return HelpLinkAction::Ignore;
    default:
        return action;
    }
}

CString HelpPanePagePath(const CString& programFolder, const CString& page)
{
    const CString helpFolder = programFolder + "\\help";
    CString path;
    // "Plugins\name" is a page of the program folder's Plugins folder (the
    // prefix is compared with its case); other names are help pages.
    const int prefix = lstrlenA(kPluginsPrefix);
    // For "Plugins\a.htm" the prefix is 7 characters long, rest is "\a.htm", and the page resolves
    // as "a.htm" inside the program folder's Plugins folder. For "PluginsX" the path stays empty,
    // so the index is shown.
    if (page.Left(prefix) == kPluginsPrefix) {
        const CString rest = page.Mid(prefix);
        if (!rest.IsEmpty() && (rest[0] == '\\' || rest[0] == '/'))
            path = Inside(programFolder + "\\" + kPluginsPrefix, rest.Mid(1));
    } else {
        path = Inside(helpFolder, page);
    }
    CFileStatus status;
    // An empty path, a name that does not exist, and a directory all fall back to the help
    // folder's index.htm.
    if (path.IsEmpty() || !CFile::GetStatus(path, status) || (status.m_attribute & FILE_ATTRIBUTE_DIRECTORY))
        path = helpFolder + "\\index.htm";
    return path;
}

CString QuickGuidePagePath(const CString& programFolder, const CString& page)
{
    // There is no existence check here; the caller gets the resolved path even for a missing page.
    return Inside(programFolder + "\\help", page);
}
