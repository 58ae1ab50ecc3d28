// Fresh identifiers beside whatever ids a master holds: never an overflow, never one in use, never
// beyond 32 bits.

#include "word/import/IdCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CounterCase {
    const char* name;
    long long lowest;
    std::vector<std::string> used;
    std::vector<long long> expected; // the next ids handed out, in order
};

void PrintTo(const CounterCase& counterCase, std::ostream* out)
{
    *out << counterCase.name;
}

class FreshIds : public testing::TestWithParam<CounterCase> {};

TEST_P(FreshIds, FollowTheLargestWithinRangeElseFillTheLowestGap)
{
    const CounterCase& c = GetParam();
    word::IdCounter counter(c.lowest);
    for (const std::string& id : c.used)
        counter.noteUsed(id.c_str());
    std::vector<long long> handedOut;
    for (std::size_t i = 0; i < c.expected.size(); ++i)
        handedOut.push_back(counter.next());
    EXPECT_EQ(handedOut, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, FreshIds,
    testing::Values(
        CounterCase{"NoneInUse", 0, {}, {0, 1, 2}},
        CounterCase{"NotesStartAfterTheSeparators", 1, {"-1", "0"}, {1, 2}},
        CounterCase{"AboveTheLargest", 0, {"3", "7", "5"}, {8, 9}},
        CounterCase{"LargestSixtyFourBitIdTakesNothing", 0, {"0", "9223372036854775807"}, {1, 2}},
        CounterCase{"BeyondSixtyFourBitsTakesNothing", 0, {"1", "99999999999999999999"}, {2}},
        CounterCase{"NumbersOnlyWhenWhole", 0, {"12abc", "abc", "", " 4 ", "+6"}, {7}},
        CounterCase{"NegativeTakesNothing", 0, {"-5"}, {0}},
        CounterCase{"TopOfTheRangeFillsTheLowestGaps", 0, {"0", "1", "3", "2147483647"}, {2, 4, 5}},
        CounterCase{"JustBelowTheTop", 0, {"2147483646"}, {2147483647, 0, 1}}),
    [](const testing::TestParamInfo<CounterCase>& info) { return std::string(info.param.name); });

} // namespace
