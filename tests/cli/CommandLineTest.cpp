#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using cli::InsertRequest;
using cli::parseCommandLine;
using cli::UsageError;

namespace {

struct ParseCase {
    std::string name;
    std::vector<std::string> arguments;
    InsertRequest expected;
};

InsertRequest request(std::vector<std::string> items = {"a.docx"})
{
    InsertRequest r;
    r.masterPath = "master.docx";
    r.marker = "<<here>>";
    r.items = std::move(items);
    return r;
}

template <typename Change>
InsertRequest with(Change change, InsertRequest r = request())
{
    change(r);
    return r;
}

std::vector<ParseCase> parseCases()
{
    const std::vector<std::string> base = {"master.docx", "<<here>>", "a.docx"};
    auto args = [&](std::vector<std::string> before, std::vector<std::string> after = {}) {
        std::vector<std::string> all = std::move(before);
        all.insert(all.end(), base.begin(), base.end());
        all.insert(all.end(), after.begin(), after.end());
        return all;
    };
    return {
        {"Defaults", base, request()},
        {"SeveralItemsKeepTheirOrder", {"m.docx", "x", "b.docx", "dir", "a.docx"},
         with([](InsertRequest& r) { r.masterPath = "m.docx"; r.marker = "x"; r.items = {"b.docx", "dir", "a.docx"}; })},
        {"PageBreaksLong", args({"--page-breaks"}), with([](InsertRequest& r) { r.pageBreaks = true; })},
        {"PageBreaksShort", args({"-b"}), with([](InsertRequest& r) { r.pageBreaks = true; })},
        {"LastPageBreakSwitchWins", args({"-b", "--no-page-breaks"}), request()},
        {"Landscape", args({"--landscape"}), with([](InsertRequest& r) { r.orientation = word::Orientation::Landscape; })},
        {"LastOrientationWins", args({"--landscape"}, {"--portrait"}), request()},
        {"OutputSeparateValue", args({"--output", "out.docx"}), with([](InsertRequest& r) { r.outputPath = "out.docx"; })},
        {"OutputJoinedValue", args({"--output=out.docx"}), with([](InsertRequest& r) { r.outputPath = "out.docx"; })},
        {"OutputShort", args({}, {"-o", "out.docx"}), with([](InsertRequest& r) { r.outputPath = "out.docx"; })},
        {"Extension", args({"-e", "docm"}), with([](InsertRequest& r) { r.extension = "docm"; })},
        {"ExtensionEverything", args({"--extension=*"}), with([](InsertRequest& r) { r.extension = "*"; })},
        {"DryRun", args({"--dry-run"}), with([](InsertRequest& r) { r.dryRun = true; })},
        {"Progress", args({"--progress"}), with([](InsertRequest& r) { r.forceProgress = true; })},
        {"DoubleDashEndsOptions", {"--", "-master.docx", "--landscape", "-a.docx"},
         with([](InsertRequest& r) { r.masterPath = "-master.docx"; r.marker = "--landscape"; r.items = {"-a.docx"}; })},
        {"LoneDashIsAName", {"m.docx", "-", "a.docx"}, with([](InsertRequest& r) { r.masterPath = "m.docx"; r.marker = "-"; })},
        {"EmptyMarkerIsParsed", {"master.docx", "", "a.docx"}, with([](InsertRequest& r) { r.marker = ""; })},
    };
}

class ParsesArguments : public testing::TestWithParam<ParseCase> {};

TEST_P(ParsesArguments, IntoTheRequest)
{
    const InsertRequest got = parseCommandLine(GetParam().arguments);
    const InsertRequest& want = GetParam().expected;
    EXPECT_EQ(got.masterPath, want.masterPath);
    EXPECT_EQ(got.marker, want.marker);
    EXPECT_EQ(got.items, want.items);
    EXPECT_EQ(got.extension, want.extension);
    EXPECT_EQ(got.pageBreaks, want.pageBreaks);
    EXPECT_EQ(got.orientation, want.orientation);
    EXPECT_EQ(got.outputPath, want.outputPath);
    EXPECT_EQ(got.dryRun, want.dryRun);
    EXPECT_EQ(got.forceProgress, want.forceProgress);
    EXPECT_FALSE(got.showHelp);
    EXPECT_FALSE(got.showVersion);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, ParsesArguments, testing::ValuesIn(parseCases()),
                         [](const auto& info) { return info.param.name; });

struct RejectCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string messagePart;
};

class RejectsArguments : public testing::TestWithParam<RejectCase> {};

TEST_P(RejectsArguments, WithAOneLineReason)
{
    try {
        parseCommandLine(GetParam().arguments);
        FAIL() << "accepted";
    } catch (const UsageError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(GetParam().messagePart), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, RejectsArguments,
    testing::Values(RejectCase{"Nothing", {}, "missing the master"},
                    RejectCase{"OnlyMaster", {"m.docx"}, "missing the marker"},
                    RejectCase{"NoDocuments", {"m.docx", "x"}, "missing the documents"},
                    RejectCase{"UnknownOption", {"--colour", "m.docx", "x", "a.docx"}, "unknown option --colour"},
                    RejectCase{"UnknownJoinedOption", {"--colour=red", "m.docx", "x", "a.docx"}, "unknown option --colour"},
                    RejectCase{"OutputWithoutValue", {"m.docx", "x", "a.docx", "--output"}, "--output needs a value"},
                    RejectCase{"EmptyExtension", {"-e", "", "m.docx", "x", "a.docx"}, "--extension needs"},
                    RejectCase{"ExtensionWithDot", {"-e", ".docx", "m.docx", "x", "a.docx"}, "without its dot"},
                    RejectCase{"ExtensionWithSlash", {"-e", "a/b", "m.docx", "x", "a.docx"}, "'/'"},
                    RejectCase{"EmptyMasterPath", {"", "x", "a.docx"}, "master document's path is empty"},
                    RejectCase{"EmptyDocumentPath", {"m.docx", "x", ""}, "document path is empty"},
                    RejectCase{"OutputInAFormatNotWritten", {"-o", "out.txt", "m.docx", "x", "a.docx"}, "-o takes a file ending in"},
                    RejectCase{"OutputWithoutExtension", {"-o", "result", "m.docx", "x", "a.docx"}, "-o takes a file ending in"}),
    [](const auto& info) { return info.param.name; });

// --help and --version answer whatever else the command line holds, even what would be an error.
struct AnswerCase {
    std::string name;
    std::vector<std::string> arguments;
    bool help;
    bool version;
};

class AnswersAlone : public testing::TestWithParam<AnswerCase> {};

TEST_P(AnswersAlone, WithoutOtherArguments)
{
    const InsertRequest got = parseCommandLine(GetParam().arguments);
    EXPECT_EQ(got.showHelp, GetParam().help);
    EXPECT_EQ(got.showVersion, GetParam().version);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, AnswersAlone,
    testing::Values(AnswerCase{"Help", {"--help"}, true, false},
                    AnswerCase{"HelpShortAfterAName", {"m.docx", "-h"}, true, false},
                    AnswerCase{"Version", {"--version"}, false, true},
                    AnswerCase{"VersionAfterAName", {"m.docx", "--version"}, false, true},
                    AnswerCase{"VersionDespiteABadExtension", {"-e", ".docx", "--version"}, false, true}),
    [](const auto& info) { return info.param.name; });

TEST(CommandLine, HelpTextStartsWithUsageAndNamesVersion)
{
    EXPECT_NE(cli::helpText().find("Usage: tessolvane-insert"), std::string::npos);
    EXPECT_NE(cli::helpText().find("--version"), std::string::npos);
}

} // namespace
