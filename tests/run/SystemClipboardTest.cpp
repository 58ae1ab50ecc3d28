// The desktop clipboard: our fragments go there beside their plain text, and nothing that other
// programs put there is taken for a fragment.

#include "QtPrinting.h"
#include "run/SystemClipboard.h"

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

} // namespace
} // namespace tessolvane::run
