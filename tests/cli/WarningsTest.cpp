#include "cli/Warnings.h"

#include <gtest/gtest.h>


using cli::summarizeWarnings;
using Lines = std::vector<std::string>;

namespace {

struct SummaryCase {
    std::string name;
    std::vector<word::Warning> warnings;
    Lines lines;
};

class WarningSummary : public testing::TestWithParam<SummaryCase> {};

TEST_P(WarningSummary, EachTextOnceNamingItsDocumentsOnce)
{
    EXPECT_EQ(summarizeWarnings(GetParam().warnings), GetParam().lines);
}

std::vector<word::Warning> sameTextFor(int documents)
{
    std::vector<word::Warning> warnings;
    for (int i = 1; i <= documents; ++i)
        warnings.push_back({"d" + std::to_string(i) + ".docx", "fonts differ"});
    return warnings;
}

INSTANTIATE_TEST_SUITE_P(
    Warnings, WarningSummary,
    testing::Values(SummaryCase{"nothing", {}, {}},
                    SummaryCase{"one", {{"a.docx", "fonts differ"}}, {"a.docx: fonts differ"}},
                    SummaryCase{"same_text_for_several_documents_in_order_of_first_appearance",
                                {{"b.docx", "fonts differ"},
                                 {"a.docx", "list 3 has no definition"},
                                 {"a.docx", "fonts differ"},
                                 {"b.docx", "fonts differ"}},
                                {"b.docx, a.docx: fonts differ", "a.docx: list 3 has no definition"}},
                    SummaryCase{"a document inserted twice is named once", {{"a.docx", "x"}, {"a.docx", "x"}}, {"a.docx: x"}},
                    SummaryCase{"beyond_ten_documents_the_rest_is_counted",
                                sameTextFor(12),
                                {"d1.docx, d2.docx, d3.docx, d4.docx, d5.docx, d6.docx, d7.docx, d8.docx, d9.docx, "
                                 "d10.docx and 2 more: fonts differ"}}),
    [](const testing::TestParamInfo<SummaryCase>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            c = c == ' ' ? '_' : c;
        return name;
    });

} // namespace
