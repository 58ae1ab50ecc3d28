// The paste's one fallback: a failed formatted paste is tried again as a plain paste, except
// from a clipboard that hands each copy to one paste only, which the failed try has emptied; its
// failure then passes on as it was, rather than the second try's "nothing to paste".

#include "insertion/TransferOperations.h"
#include "word/Clipboard.h"
#include "word/WordError.h"
#include "word/WordInstance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tessolvane::insertion;

// An instance whose selection pastes as a test says and logs what it was asked.
class PastingInstance : public word::WordInstance, private word::Selection, private word::Find {
public:
    bool formattedPasteFails = false;
    bool plainPasteFails = false;
    std::vector<std::string> log;

    std::string defaultValue() const override { return word::InstanceDefaultValue; }
    word::Documents& documents() override { throw word::WordError(word::WordError::Stage::Call, "documents", "test", "not offered"); }
    word::Document& activeDocument() override { throw word::WordError(word::WordError::Stage::Call, "ActiveDocument", "test", "no document"); }
    word::Selection& selection() override { return *this; }
    void Quit() override {}

private:
    word::Find& find() override { return *this; }
    void MoveRight(int, int) override {}
    void EndKey(int, std::optional<int>) override {}
    void InsertBreak(int) override {}
    void TypeBackspace() override {}
    void PasteAndFormat(int) override
    {
        log.push_back("PasteAndFormat");
        if (formattedPasteFails)
            throw word::WordError(word::WordError::Stage::Paste, "PasteAndFormat", "test", "the fragment cannot be read");
    }
    void Paste() override
    {
        log.push_back("Paste");
        if (plainPasteFails)
            throw word::WordError(word::WordError::Stage::Paste, "Paste", "test", "the clipboard holds nothing to paste");
    }
    std::string text() const override { return {}; }
    void setText(const std::string&) override {}
    bool Execute() override { return false; }
};

class NoLauncher : public word::Launcher {
public:
    std::unique_ptr<word::WordInstance> start() override { throw word::WordError(word::WordError::Stage::Start, "test", "none"); }
};

struct PasteCase {
    const char* name;
    word::InMemoryClipboard::Pasting pasting;
    bool formattedPasteFails;
    bool plainPasteFails;
    std::vector<std::string> calls;
    std::string failure; // the operation named by what passes on, "" when nothing does
};

class PasteFallback : public testing::TestWithParam<PasteCase> {};

TEST_P(PasteFallback, TriesAPlainPasteOnlyWhenTheClipboardStillHoldsTheCopy)
{
    const PasteCase& row = GetParam();
    word::InMemoryClipboard clipboard(row.pasting);
    NoLauncher launcher;
    PlainProcedures procedures;
    const FixedOptions options(false, word::Orientation::Portrait, "");
    ListedDocuments documents({});
    TransferOperations operations({launcher, clipboard, procedures, options, documents});
    PastingInstance instance;
    instance.formattedPasteFails = row.formattedPasteFails;
    instance.plainPasteFails = row.plainPasteFails;

    std::string failure;
    try {
        operations.PasteClipboard(instance);
    } catch (const word::WordError& error) {
        failure = error.operation();
    }
    EXPECT_EQ(instance.log, row.calls);
    EXPECT_EQ(failure, row.failure);
}

using Pasting = word::InMemoryClipboard::Pasting;

INSTANTIATE_TEST_SUITE_P(
    Cases, PasteFallback,
    testing::Values(PasteCase{"FormattedPasteWorks", Pasting::Repeatable, false, false, {"PasteAndFormat"}, ""},
                    PasteCase{"PlainPasteInstead", Pasting::Repeatable, true, false, {"PasteAndFormat", "Paste"}, ""},
                    PasteCase{"BothFailTheSecondPassesOn", Pasting::Repeatable, true, true, {"PasteAndFormat", "Paste"},
                              "Paste"},
                    PasteCase{"PasteOnceWorks", Pasting::Once, false, false, {"PasteAndFormat"}, ""},
                    PasteCase{"PasteOnceFailureNotTriedAgain", Pasting::Once, true, false, {"PasteAndFormat"},
                              "PasteAndFormat"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
