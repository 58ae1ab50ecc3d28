// The folder scan's rules on names and files: which folder names are odd, the order of the
// listings, the wildcard patterns, and the attribute values the filters compare.

#include "files/FileAttributes.h"
#include "files/FileNames.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace tessolvane::files;

namespace {

struct OddCase {
    const char* name;
    std::string text;
    bool odd;
};

class OddCharacters : public testing::TestWithParam<OddCase> {};

TEST_P(OddCharacters, RuleOutControlAndUnrepresentableCharacters)
{
    EXPECT_EQ(HasOddCharacters(GetParam().text), GetParam().odd);
}

INSTANTIATE_TEST_SUITE_P(
    Names, OddCharacters,
    testing::Values(OddCase{"Plain", "Reports 2024", false},
                    OddCase{"Accented", "B\xC3\xBC" "cher-\xC3\x89t\xC3\xA9", false},
                    OddCase{"AboveLatin1", "\xE6\x96\x87\xE6\x9B\xB8", false},
                    OddCase{"SurrogatePair", "\xF0\x9F\x93\x81 files", false},
                    OddCase{"Tab", "a\tb", true},
                    OddCase{"Delete", "a\x7f", true},
                    OddCase{"C1Control", "\xC2\x9F", true},
                    OddCase{"QuestionMark", "what?", true},
                    OddCase{"LoneSurrogate", "\xED\xA0\x80", true},
                    OddCase{"NotUtf8", "bad\xff", true},
                    OddCase{"Overlong", "\xC0\xAF", true},
                    OddCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct OrderCase {
    const char* name;
    std::string first;
    std::string second;
};

class ListingOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(ListingOrder, ByNameIgnoringCaseThenByCharacterCodes)
{
    EXPECT_TRUE(lessIgnoringCase(GetParam().first, GetParam().second));
    EXPECT_FALSE(lessIgnoringCase(GetParam().second, GetParam().first));
}

INSTANTIATE_TEST_SUITE_P(
    Names, ListingOrder,
    testing::Values(OrderCase{"CaseIgnored", "r.doc", "Z.doc"},
                    OrderCase{"DotBeforeDigit", "keep.docx", "KEEP2.DOCX"},
                    OrderCase{"ShorterFirst", "report", "Report 2"},
                    OrderCase{"SameButCaseByCodes", "Report", "report"},
                    OrderCase{"AccentedLettersFolded", "\xC3\xA9" "cole", "\xC3\x89lan"},
                    OrderCase{"HiddenBeforeTilde", ".cache", "~tmp"},
                    OrderCase{"NotUtf8Last", "zzz", "aaa\xff"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListingOrderTest, FinalSigmaIsItsLetter)
{
    // "ΟΔΟΣ" and "οδος" written with a final sigma are the same name but for case.
    const std::string upper = "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3";
    const std::string finalSigma = "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82";
    EXPECT_FALSE(lessIgnoringCase(upper + "b", finalSigma + "a"));
    EXPECT_TRUE(lessIgnoringCase(finalSigma + "a", upper + "b"));
}

struct PatternCase {
    const char* name;
    const char* file;
    const char* pattern;
    bool matches;
};

class Patterns : public testing::TestWithParam<PatternCase> {};

TEST_P(Patterns, MatchLikeTheFolderListing)
{
    EXPECT_EQ(MatchesPattern(GetParam().file, GetParam().pattern), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Cases, Patterns,
                         testing::Values(PatternCase{"AllMatchesNoDot", "README", "*.*", true},
                                         PatternCase{"ExtensionIgnoresCase", "A.DOC", "*.doc", true},
                                         PatternCase{"ExtensionIsWhole", "a.docx", "*.doc", false},
                                         PatternCase{"StarInExtension", "a.docm", "*.do*", true},
                                         PatternCase{"QuestionMark", "a.dot", "*.do?", true},
                                         PatternCase{"QuestionMarkIsOneCharacter", "a.do\xC3\xA7", "*.do?", true},
                                         PatternCase{"LastDotCounts", "a.b.doc", "*.doc", true},
                                         PatternCase{"DoubleDot", "a.doc", "*..doc", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileAttributesTest, MapFileKindsToValues)
{
    const fs::path root = fs::temp_directory_path() / ("tessolvane-attributes-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "dir");
    fs::create_directories(root / ".hiddendir");
    std::ofstream(root / "plain.doc") << "x";
    std::ofstream(root / ".hidden.doc") << "x";
    fs::create_symlink("plain.doc", root / "link");
    const auto at = [&](const char* name) { return (root / name).string(); };

    EXPECT_EQ(FileAttributes(at("plain.doc")), FileAttribute::Archive);
    EXPECT_EQ(FileAttributes(at(".hidden.doc")), FileAttribute::Hidden | FileAttribute::Archive);
    EXPECT_EQ(FileAttributes(at("dir")), FileAttribute::Directory);
    EXPECT_EQ(FileAttributes(at(".hiddendir/")), FileAttribute::Hidden | FileAttribute::Directory);
    EXPECT_EQ(FileAttributes(at("link")), FileAttribute::Archive | FileAttribute::ReparsePoint);
    EXPECT_THROW(FileAttributes(at("missing")), FileAccessError);
    EXPECT_EQ(FileAttributes("/"), FileAttribute::Directory | (::geteuid() == 0 ? 0 : FileAttribute::ReadOnly));
    fs::remove_all(root);
}

} // namespace
