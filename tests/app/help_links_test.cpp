// The help pages' links: what each kind of link does in the help pane and in
// the quick guide, and which file a page name leads to, in a scratch program
// folder with a help folder, a Plugins folder and a file beside them that
// no page name may reach.
#include <windows.h>

#include <fstream>
#include <string>

#include "HelpLinks.h"
#include "gtest_wine.h"
#include "test_paths.h"

namespace {

using A = HelpLinkAction;

TEST(HelpLinks, EachWindowActsOnItsOwnLinks)
{
    const struct {
        const char* link;
        HelpLinkAction pane;
        HelpLinkAction guide;
    } cases[] = {
        {"http://example.org/", A::OpenInShell, A::OpenInShell},
        {"HTTP://EXAMPLE.ORG/", A::OpenInShell, A::OpenInShell},
        {"https://example.org/", A::OpenInShell, A::OpenInShell},
        {"HttpS://example.org/", A::OpenInShell, A::OpenInShell},
        {"mailto:someone@example.org", A::OpenInShell, A::OpenInShell},
        {"MAILTO:someone@example.org", A::OpenInShell, A::OpenInShell},
        {"http", A::LoadPage, A::LoadPage},
        {"command:32791", A::Ignore, A::LoadPage},
        {"COMMAND:12", A::Ignore, A::LoadPage},
        {"manual", A::OpenManual, A::OpenManual},
        {"Manual", A::LoadPage, A::LoadPage},
        {"browser", A::OpenFiles, A::LoadPage},
        {"save", A::SaveAs, A::LoadPage},
        {"print", A::Ignore, A::LoadPage},
        {"quicktutorial", A::ShowQuickGuide, A::LoadPage},
        {"backdrop", A::LoadPage, A::SampleLink},
        {"source1", A::LoadPage, A::SampleLink},
        {"source2", A::LoadPage, A::SampleLink},
        {"Backdrop", A::LoadPage, A::LoadPage},
        {"close:", A::LoadPage, A::Close},
        {"CLOSE:1", A::LoadPage, A::Close},
        {"close", A::LoadPage, A::LoadPage},
        {"tone.htm", A::LoadPage, A::LoadPage},
        {"", A::LoadPage, A::LoadPage},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HelpPaneLinkAction(c.link), c.pane) << c.link;
        EXPECT_EQ(QuickGuideLinkAction(c.link), c.guide) << c.link;
    }
}

void WriteFile(const std::string& unixPath)
{
    std::ofstream(unixPath) << "<p>page</p>";
}

TEST(HelpLinks, PageNamesStayInTheirFolder)
{
    vt_test::ScratchDir program;
    for (const char* folder : {"help", "help/sub", "help/images", "help/Plugins", "Plugins"})
        CreateDirectoryA(program.Path(folder).c_str(), nullptr);
    for (const char* file : {"help/index.htm", "help/tone.htm", "help/sub/a.htm", "help/myPlugins.htm",
                             "Plugins/readme.htm", "secret.htm", "Pluginsecret.htm"})
        WriteFile(program.UnixPath(file));
    const std::string root = program.Path();
    const std::string help = root + "\\help\\";
    const std::string index = help + "index.htm";

    const struct {
        std::string page;
        std::string pane;   // the file the help pane shows
        std::string guide;  // the file the quick guide shows; "" none
    } cases[] = {
        {"tone.htm", help + "tone.htm", help + "tone.htm"},
        {"sub/a.htm", help + "sub\\a.htm", help + "sub\\a.htm"},
        {"sub\\a.htm", help + "sub\\a.htm", help + "sub\\a.htm"},
        {"tone.htm#sliders", help + "tone.htm", help + "tone.htm"},
        // Missing pages: the pane falls back, the guide sends the path.
        {"missing.htm", index, help + "missing.htm"},
        {"Manual", index, help + "Manual"},
        {"images", index, help + "images"},
        // The Plugins folder of the program folder, by its exact prefix.
        {"Plugins\\readme.htm", root + "\\Plugins\\readme.htm", help + "Plugins\\readme.htm"},
        {"Plugins/readme.htm", root + "\\Plugins\\readme.htm", help + "Plugins\\readme.htm"},
        {"myPlugins.htm", help + "myPlugins.htm", help + "myPlugins.htm"},
        {"plugins\\readme.htm", index, help + "plugins\\readme.htm"},
        {"Pluginsecret.htm", index, help + "Pluginsecret.htm"},
        {"Plugins", index, help + "Plugins"},
        // Names that would leave the folder.
        {"..\\secret.htm", index, ""},
        {"../secret.htm", index, ""},
        {"sub\\..\\..\\secret.htm", index, ""},
        {"Plugins\\..\\secret.htm", index, ""},
        {"Plugins\\..\\help\\tone.htm", index, ""},
        {"...\\secret.htm", index, ""},
        {"\\secret.htm", index, ""},
        {"/secret.htm", index, ""},
        {root + "\\secret.htm", index, ""},
        {"C:secret.htm", index, ""},
        {"\\\\server\\share\\a.htm", index, ""},
        {"file:secret.htm", index, ""},
        {"https://example.org/", index, ""},
        {"", index, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HelpPanePagePath(root.c_str(), c.page.c_str()).str(), c.pane) << c.page;
        EXPECT_EQ(QuickGuidePagePath(root.c_str(), c.page.c_str()).str(), c.guide) << c.page;
    }
}

}  // namespace
