// Which names a page may use for its images and style sheets.
#include "gtest_wine.h"
#include "resource_path.h"

namespace {

struct Case {
    const char* reference;
    const char* resolved;   // null: refused
};

TEST(ResourcePath, StaysInsideThePageFolder)
{
    // Accepted references keep their subfolders with either slash turned into a backslash, keep
    // "./" as ".\", and lose any query and fragment. Refused ones include the empty name, any ".."
    // that climbs out (even after a subfolder), other dot segments, rooted, drive, UNC and scheme
    // references, and a bare fragment.
    const Case cases[] = {
        {"shot.png", "C:\\help\\shot.png"},
        {"img/shot.png", "C:\\help\\img\\shot.png"},
        {"img\\shot.png", "C:\\help\\img\\shot.png"},
        {"./style.css", "C:\\help\\.\\style.css"},
        {"shot.png?v=2#top", "C:\\help\\shot.png"},
        {"", nullptr},
        {"../secret.png", nullptr},
        {"img/../../secret.png", nullptr},
        {"..\\secret.png", nullptr},
        {"img/.../x.png", nullptr},
        {"img/.. /x.png", nullptr},
        {"/etc/passwd", nullptr},
        {"\\windows\\win.ini", nullptr},
        {"\\\\server\\share\\x.png", nullptr},
        {"C:\\x.png", nullptr},
        {"C:x.png", nullptr},
        {"file:///etc/passwd", nullptr},
        {"http://example.org/x.png", nullptr},
        {"#only-a-fragment", nullptr},
    };
    for (const Case& c : cases) {
        const auto resolved = htmlview::ResolvePageResource("C:\\help", c.reference);
        if (c.resolved) {
            ASSERT_TRUE(resolved.has_value()) << c.reference;
            EXPECT_EQ(*resolved, c.resolved) << c.reference;
        } else {
            // value_or prints the path that was returned when a refusal was expected.
            EXPECT_FALSE(resolved.has_value()) << c.reference << " -> " << resolved.value_or("");
        }
    }
}

TEST(ResourcePath, NothingIsReadWithoutAFolder)
{
    // With an empty folder, even a plain name is refused.
    EXPECT_FALSE(htmlview::ResolvePageResource("", "shot.png").has_value());
}

TEST(ResourcePath, FolderOfAFile)
{
    EXPECT_EQ(htmlview::FolderOfPath("Z:\\a\\help\\index.htm"), "Z:\\a\\help");
    // A bare file name gives an empty folder, which the test above shows resolves nothing.
    EXPECT_EQ(htmlview::FolderOfPath("index.htm"), "");
}

}  // namespace
