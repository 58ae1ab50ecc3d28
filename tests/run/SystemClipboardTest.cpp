// The desktop clipboard: our fragments go there beside their plain text, and nothing that other
// programs put there is taken for a fragment. A copy made by the engine offers its package as it
// was when copied, however the document changes afterwards.

#include "QtPrinting.h"
#include "RunFixture.h"
#include "run/SystemClipboard.h"

#include "word/Launchers.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace tessolvane::run {
namespace {

TEST(SystemClipboardTest, KeepsTheFragmentBytesAndItsSourceAndOffersThePlainText)
{
    SystemClipboard clipboard;
    const std::string package("PK\x03\x04\0binary\xff", 12);
    clipboard.setContent({std::make_shared<const std::string>(package), "Käse and text", "/docs/Käse.docx"});

    const auto content = clipboard.content();
    ASSERT_TRUE(content && content->fragmentPackage);
    EXPECT_EQ(*content->fragmentPackage, package);
    EXPECT_EQ(content->plainText, "Käse and text");
    EXPECT_EQ(content->sourceName, "/docs/Käse.docx");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Käse and text"));
}

TEST(SystemClipboardTest, TextFromAnotherProgramIsNoFragment)
{
    SystemClipboard clipboard;
    clipboard.setContent({std::make_shared<const std::string>("PK"), "ours", "ours.docx"});
    QGuiApplication::clipboard()->setText(QStringLiteral("copied elsewhere"));

    EXPECT_FALSE(clipboard.content());
}

TEST(SystemClipboardTest, ContentWithoutAPackageClearsTheClipboard)
{
    SystemClipboard clipboard;
    clipboard.setContent({std::make_shared<const std::string>("PK"), "ours", "ours.docx"});
    clipboard.setContent({});

    EXPECT_FALSE(clipboard.content());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

// A document copied through the engine onto the desktop's clipboard.
class CopiedPackageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        instance = launcher.start();
        source = &instance->documents().Open(workspace.copy(QStringLiteral("doc1.docx")).toStdString());
        source->range()->Copy();
    }

    // What a paste into a new document brings, read back from its text.
    std::string pastedText()
    {
        word::Document& target = instance->documents().Add();
        instance->selection().Paste();
        return target.range()->text();
    }

    test::Workspace workspace;
    SystemClipboard clipboard;
    word::EngineLauncher launcher{clipboard};
    std::unique_ptr<word::WordInstance> instance;
    word::Document* source = nullptr;
};

TEST_F(CopiedPackageTest, OffersThePackageItsBytesAndItsPlainText)
{
    EXPECT_TRUE(clipboard.package());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Document 1 first paragraph\nDocument 1 second paragraph\n"));
    const auto content = clipboard.content();
    ASSERT_TRUE(content && content->fragmentPackage);
    EXPECT_EQ(content->fragmentPackage->substr(0, 2), "PK");
    EXPECT_EQ(content->sourceName, source->fullName());
}

TEST_F(CopiedPackageTest, KeepsWhatWasCopiedWhenTheDocumentChanges)
{
    const std::string copied = source->range()->text();
    instance->selection().EndKey(word::UnitStory);
    instance->selection().TypeBackspace();
    ASSERT_NE(source->range()->text(), copied);
    EXPECT_FALSE(clipboard.package());

    EXPECT_EQ(pastedText(), copied);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Document 1 first paragraph\nDocument 1 second paragraph\n"));
}

TEST_F(CopiedPackageTest, IsGoneOnceAnotherProgramCopies)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("copied elsewhere"));

    EXPECT_FALSE(clipboard.package());
    EXPECT_FALSE(clipboard.content());
}

} // namespace
} // namespace tessolvane::run
