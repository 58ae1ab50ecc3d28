#include "QtPrinting.h"
#include "shell/Interaction.h"
#include "shell/OpenDialogResult.h"
#include "shell/QtInteraction.h"

#include <gtest/gtest.h>

namespace tessolvane {
namespace {

const QChar Nul(u'\0');

TEST(OpenDialogResult, NothingChosenGivesEmptyText)
{
    EXPECT_EQ(openDialogFileName({}, 10), QString());
}

TEST(OpenDialogResult, OneFileGivesItsFullPath)
{
    EXPECT_EQ(openDialogFileName({"/home/u/a.docx"}, 30000), QString("/home/u/a.docx"));
}

TEST(OpenDialogResult, SeveralFilesGiveFolderThenNamesJoinedByNul)
{
    EXPECT_EQ(openDialogFileName({"/home/u/a.docx", "/home/u/b c.doc"}, 30000),
              QString("/home/u") + Nul + "a.docx" + Nul + "b c.doc");
}

TEST(OpenDialogResult, RootFolderKeepsItsSeparator)
{
    EXPECT_EQ(openDialogFileName({"/a.docx", "/b.docx"}, 30000), QString("/") + Nul + "a.docx" + Nul + "b.docx");
}

TEST(OpenDialogResult, TextLongerThanTheBufferThrows)
{
    const QStringList chosen{"/d/a.docx", "/d/b.docx"}; // "/d" NUL "a.docx" NUL "b.docx": 16 characters
    EXPECT_EQ(openDialogFileName(chosen, 16).size(), 16);
    EXPECT_THROW(openDialogFileName(chosen, 15), DialogBufferTooSmall);
}

TEST(OpenDialogResult, FiltersBecomeQtNameFilters)
{
    EXPECT_EQ(qtNameFilters("Word Files|*.doc;*.docx|All Files|*.*"),
              (QStringList{"Word Files (*.doc *.docx)", "All Files (*)"}));
    EXPECT_EQ(qtNameFilters(QString()), QStringList());
}

TEST(OpenDialogResult, MessageLineBreaksShowAsLines)
{
    EXPECT_EQ(displayedMessageText("a\r\nb\r\rc"), QString("a\nb\n\nc"));
}

TEST(ShellTarget, WebAddressesStayAddressesAndEverythingElseIsALocalPath)
{
    EXPECT_EQ(shellUrlFor("https://www.marrowick.example/"), QUrl("https://www.marrowick.example/"));
    EXPECT_EQ(shellUrlFor("/home/u/Samples"), QUrl::fromLocalFile("/home/u/Samples"));
    EXPECT_EQ(shellUrlFor("evil:payload"), QUrl::fromLocalFile("evil:payload"));
    EXPECT_EQ(shellUrlFor("file:///etc/passwd"), QUrl::fromLocalFile("file:///etc/passwd"));
}

} // namespace
} // namespace tessolvane
