// Side-file names: a name SideFilePath makes is read back as its target's,
// and a name that only looks like one is not taken for a side file.
#include <windows.h>

#include <string>

#include "gtest_wine.h"
#include "platform/files/side_files.h"

namespace {

TEST(SideFiles, OnlyNamesOfTheMadeShapeAreTakenWithTheirTargets)
{
    std::string target;
    const std::string made = files::SideFilePath("C:\\photos\\a.b.jpg");
    ASSERT_EQ(made.rfind("C:\\photos\\", 0), 0u) << made;
    ASSERT_TRUE(files::SideFileTarget(made.substr(made.rfind('\\') + 1), target)) << made;
    EXPECT_EQ(target, "a.b.jpg");

    const struct {
        const char* name;
        const char* target;  // null: not a side file
    } cases[] = {
        {"a.jpg.12-34.part", "a.jpg"},
        {"A.JPG.0-0.part", "A.JPG"},
        {"a.jpg.txt.1-2.part", "a.jpg.txt"},
        {"noext.7-8.part", "noext"},
        // A process id or a number missing, or not all digits.
        {"a.jpg.12-.part", nullptr},
        {"a.jpg.-34.part", nullptr},
        {"a.jpg.-.part", nullptr},
        {"a.jpg.12.part", nullptr},
        {"a.jpg.1-2-3.part", nullptr},
        {"a.jpg.x1-2.part", nullptr},
        {"a.jpg.1-2x.part", nullptr},
        // No target, or another ending.
        {".12-34.part", nullptr},
        {"12-34.part", nullptr},
        {"a.jpg.part", nullptr},
        {".part", nullptr},
        {"a.jpg.12-34.parts", nullptr},
        {"a.jpg.12-34.part.bak", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        target = "unchanged";
        EXPECT_EQ(files::SideFileTarget(c.name, target), c.target != nullptr) << c.name;
        if (c.target)
            EXPECT_EQ(target, c.target) << c.name;
    }
}

}  // namespace
