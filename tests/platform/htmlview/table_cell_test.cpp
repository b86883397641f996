// Table cells whose spans the page engine could not hold.
#include "gtest_wine.h"
#include "table_cell.h"

namespace {

TEST(TableCell, SpansAreHeldToTheirLimits)
{
    const struct {
        const char* value;
        const char* held;
    } cases[] = {
        {"3", "3"},
        {" 12abc", "12"},
        {"+7", "7"},
        {"", "1"},
        {"0", "1"},
        {"-4", "1"},
        {"x", "1"},
        {"1000", "1000"},
        {"1001", "1000"},
        {"2147483648", "1000"},
        {"8099075377", "1000"},
        {"99999999999999999999999999", "1000"},
    };
    // Leading spaces and a plus sign are skipped and trailing letters dropped. Empty, zero,
    // negative and non-numeric values become "1". Digits past 32 bits are still held to the limit,
    // so "2147483648" gives "1000".
    for (const auto& c : cases)
        EXPECT_EQ(htmlview::ClampSpan(c.value, 1000), c.held) << c.value;
    EXPECT_EQ(htmlview::ClampSpan(nullptr, 1000), "1");
    // The cap comes from the second argument, so 70000 is held to 65534.
    EXPECT_EQ(htmlview::ClampSpan("70000", 65534), "65534");
}

}  // namespace
