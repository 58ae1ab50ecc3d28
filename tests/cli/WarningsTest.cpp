#include "cli/Warnings.h"

#include <gtest/gtest.h>

using cli::summarizeWarnings;
using Lines = std::vector<std::string>;

TEST(Warnings, EachOnceInOrderOfFirstAppearanceWithItsCount)
{
    EXPECT_EQ(summarizeWarnings({}), Lines{});
    EXPECT_EQ(summarizeWarnings({"a"}), Lines{"a"});
    EXPECT_EQ(summarizeWarnings({"b", "a", "b", "c", "b", "a"}),
              (Lines{"b (seen 3 times)", "a (seen 2 times)", "c"}));
}
