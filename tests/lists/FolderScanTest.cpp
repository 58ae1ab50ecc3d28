// Adding a folder: the extension prompt and folder browser of "Add All Word Files In Folder",
// the breadth-first scan and the filters of the folder-file pass, on generated trees.
#include "lists/FolderScan.h"
#include "ListHarness.h"
#include "lists/ListItems.h"
#include "TreeMaker.h"
#include "UnprivilegedScope.h"
#include "shell/ApplicationTitle.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessolvane::lists {
namespace {

using test::ListHarness;
using test::TreeMaker;

// The entries relative to the tree's root, for short expectations.
QStringList relativeEntries(const QTreeWidget* list, const TreeMaker& tree)
{
    QStringList relative;
    for (const QString& entry : ListHarness::entries(list))
        relative.append(entry.startsWith(tree.root() + u'/') ? entry.mid(tree.root().size() + 1) : entry);
    return relative;
}

// Clicks "Add All Word Files In Folder", answering the prompt and the browser.
void addFolder(ListHarness& harness, const QString& extension, const QString& folder)
{
    harness.interaction.inputAnswers.push_back(extension);
    harness.interaction.folderAnswers.push_back(folder);
    harness.click(harness.pushButton4);
}

TEST(AddFolder, ListsFoldersBreadthFirstAndFilesByName)
{
    TreeMaker tree;
    for (const char* f : {"A", "B", "A/A1", "A/A2", "A/A1/deep"})
        tree.folder(f);
    for (const char* f : {"r.doc", "Z.doc", "A/a.doc", "B/b.doc", "A/A1/a1.doc", "A/A2/a2.doc", "A/A1/deep/d.doc",
                          "notes.txt", "A/longer.docx"})
        tree.file(f);
    ListHarness harness;

    addFolder(harness, QStringLiteral("doc"), tree.root());

    EXPECT_EQ(relativeEntries(harness.listView1, tree),
              (QStringList{"r.doc", "Z.doc", "A/a.doc", "B/b.doc", "A/A1/a1.doc", "A/A2/a2.doc", "A/A1/deep/d.doc"}));
    EXPECT_TRUE(harness.interaction.messages.empty()) << harness.interaction.messageTexts().join(u'\n').toStdString();
}

// A name may begin with the character U+FEFF; it is part of the name, not a byte-order mark to
// drop, or the list would name another file.
TEST(AddFolder, NameBeginningWithZeroWidthNoBreakSpaceKeepsIt)
{
    TreeMaker tree;
    const QString file = QChar(0xFEFF) + QStringLiteral("letter.doc");
    tree.file(QByteArray("\xEF\xBB\xBFletter.doc"));
    tree.file("letter.doc");
    ListHarness harness;

    addFolder(harness, QStringLiteral("doc"), tree.root());

    const QStringList entries = ListHarness::entries(harness.listView1);
    ASSERT_EQ(entries.size(), 2) << entries.join(u'\n').toStdString();
    EXPECT_TRUE(entries.contains(tree.root() + u'/' + file)) << entries.join(u'\n').toStdString();
    EXPECT_TRUE(entries.contains(tree.root() + QStringLiteral("/letter.doc")));
}

TEST(AddFolder, SkipsTildeHiddenArchiveUnopenableAndOddFolders)
{
    TreeMaker tree;
    tree.file("keep.doc");
    tree.file("~$keep.doc");               // a lock file
    tree.file(".hidden.doc");              // hidden + archive = 34
    tree.link(".linked.doc", "keep.doc");  // hidden + archive + reparse point: not 34
    tree.file("ctrl\x01name.doc");         // control characters only rule out folders
    tree.file("bad\xff.doc");              // not valid in the locale: cannot be opened
    tree.fifo("pipe.doc");                 // not a regular file
    tree.folder("folder.doc");             // folders are not files
    tree.folder(".git");                   // hidden folders are scanned
    tree.file(".git/in-hidden.doc");
    for (const char* odd : {"odd\x01", "odd\x7f", "odd\xc2\x85", "why?", "bad\xfe"}) {
        tree.folder(odd);
        tree.folder(QByteArray(odd) + "/sub");
        tree.file(QByteArray(odd) + "/skipped.doc");
        tree.file(QByteArray(odd) + "/sub/skipped.doc");
    }
    ListHarness harness;

    addFolder(harness, QStringLiteral("doc"), tree.root());

    EXPECT_EQ(relativeEntries(harness.listView1, tree),
              (QStringList{".linked.doc", QString::fromUtf8("ctrl\x01name.doc"), "keep.doc", ".git/in-hidden.doc"}));
}

TEST(AddFolder, UnreadableFolderAddsNoFilesAndNoMessage)
{
    TreeMaker tree;
    for (const char* f : {"A", "B", "B/inner", "C"})
        tree.folder(f);
    for (const char* f : {"A/a.doc", "B/b.doc", "B/inner/i.doc", "C/c.doc"})
        tree.file(f);
    ASSERT_EQ(chmod(QFile::encodeName(tree.path("B")).constData(), 0311), 0); // can enter, cannot list
    ListHarness harness;
    ListItems list(harness.listView1);
    QStringList folders{tree.root() + u'/'};
    {
        tessolvane::test::UnprivilegedScope asUser;
        if (!asUser.permissionsApply())
            GTEST_SKIP() << "running as root and cannot act as another user, so no folder is unreadable";
        GetSubDirectories2016(folders, true, harness.interaction);
        AppendFilesOfFolders(folders, QStringLiteral("*.*"), list, [](int, const std::function<void()>& s) { s(); });
    }
    EXPECT_EQ(relativeEntries(harness.listView1, tree), (QStringList{"A/a.doc", "C/c.doc"}));
    EXPECT_FALSE(folders.contains(tree.path("B/")));
    EXPECT_TRUE(harness.interaction.messages.empty());
}

TEST(AddFolder, LinksNeverScanADirectoryTwice)
{
    TreeMaker tree;
    for (const char* f : {"A", "B", "A/A1"})
        tree.folder(f);
    for (const char* f : {"top.doc", "A/a.doc", "A/A1/a1.doc", "B/b.doc"})
        tree.file(f);
    tree.link("A/A1/up", "../..");   // a loop back to the root
    tree.link("B/alias", "../A");     // A reached a second time
    tree.link("B/self", ".");         // a loop onto itself
    tree.link("dangling", "missing"); // leads nowhere
    ListHarness harness;

    addFolder(harness, QStringLiteral("*"), tree.root());

    EXPECT_EQ(relativeEntries(harness.listView1, tree), (QStringList{"top.doc", "A/a.doc", "B/b.doc", "A/A1/a1.doc"}));
}

TEST(AddFolder, LinkedFolderReachedOnlyThroughALinkIsScanned)
{
    TreeMaker outside;
    outside.file("elsewhere.doc");
    TreeMaker tree;
    tree.link("shortcut", QFile::encodeName(outside.root()));
    ListHarness harness;
    addFolder(harness, QStringLiteral("doc"), tree.root());
    EXPECT_EQ(relativeEntries(harness.listView1, tree), QStringList{"shortcut/elsewhere.doc"});
}

TEST(AddFolder, SameFolderTwiceListsEveryFileTwice)
{
    TreeMaker tree;
    tree.file("a.doc");
    ListHarness harness;
    addFolder(harness, QStringLiteral("doc"), tree.root());
    addFolder(harness, QStringLiteral("doc"), tree.root() + u'/');
    EXPECT_EQ(relativeEntries(harness.listView1, tree), (QStringList{"a.doc", "a.doc"}));
}

struct ExtensionCase {
    const char* name;
    const char* extension;
    QStringList expected;
};

void PrintTo(const ExtensionCase& row, std::ostream* out)
{
    *out << row.name;
}

class AddFolderExtension : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(AddFolderExtension, ChoosesTheFiles)
{
    TreeMaker tree;
    for (const char* f : {"a.doc", "b.DOC", "c.docx", "d.txt", "README"})
        tree.file(f);
    ListHarness harness;
    addFolder(harness, QString::fromUtf8(GetParam().extension), tree.root());
    EXPECT_EQ(relativeEntries(harness.listView1, tree), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Extensions, AddFolderExtension,
                         ::testing::Values(ExtensionCase{"Star", "*", {"a.doc", "b.DOC", "c.docx", "d.txt", "README"}},
                                           ExtensionCase{"Doc", "doc", {"a.doc", "b.DOC"}},
                                           ExtensionCase{"DoStar", "do*", {"a.doc", "b.DOC", "c.docx"}},
                                           ExtensionCase{"Txt", "txt", {"d.txt"}},
                                           ExtensionCase{"TypedDotFindsNothing", ".doc", {}},
                                           ExtensionCase{"NotTrimmed", " doc", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AddFolderPrompt, AsksForTheExtensionWithTheStoredDefault)
{
    ListHarness harness;
    harness.click(harness.pushButton4);
    ASSERT_EQ(harness.interaction.inputBoxes.size(), 1u);
    const auto& prompt = harness.interaction.inputBoxes.front();
    EXPECT_EQ(prompt.prompt, "Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all doc "
                             "files, etc.)");
    EXPECT_EQ(prompt.caption, applicationTitle());
    EXPECT_EQ(prompt.defaultText, "doc");
}

TEST(AddFolderPrompt, CancelledPromptOpensNoBrowserAndStoresNothing)
{
    ListHarness harness;
    harness.click(harness.pushButton4);
    EXPECT_TRUE(harness.interaction.browses.empty());
    EXPECT_EQ(harness.settings->read(QStringLiteral("Extension"), QStringLiteral("absent")), "absent");
    EXPECT_EQ(harness.pointer.mode(), PointerMode::Default);
}

TEST(AddFolderPrompt, ExtensionIsRememberedAfterACancelledBrowser)
{
    ListHarness harness;
    harness.settings->write(QStringLiteral("LastFolder"), QStringLiteral("/srv/earlier"));
    harness.interaction.inputAnswers.push_back(QStringLiteral("txt"));
    harness.click(harness.pushButton4); // the browser is cancelled

    ASSERT_EQ(harness.interaction.browses.size(), 1u);
    EXPECT_EQ(harness.interaction.browses.front().title, "Please select folder:");
    EXPECT_EQ(harness.interaction.browses.front().initialFolder, "/srv/earlier");
    EXPECT_EQ(harness.settings->read(QStringLiteral("LastFolder"), {}), "/srv/earlier");

    harness.click(harness.pushButton4);
    ASSERT_EQ(harness.interaction.inputBoxes.size(), 2u);
    EXPECT_EQ(harness.interaction.inputBoxes.back().defaultText, "txt");
}

TEST(AddFolderPrompt, ChosenFolderBecomesLastFolderAndTheScanRunsBusy)
{
    TreeMaker tree;
    tree.folder("A");
    tree.file("A/a.doc");
    ListHarness harness;
    bool busyOnEveryYield = true;
    harness.interaction.onYield = [&] { busyOnEveryYield = busyOnEveryYield && harness.pointer.isBusy(); };

    addFolder(harness, QStringLiteral("doc"), tree.root());

    EXPECT_EQ(harness.settings->read(QStringLiteral("LastFolder"), {}), tree.root());
    EXPECT_GT(harness.interaction.yields, 0);
    EXPECT_TRUE(busyOnEveryYield);
    EXPECT_EQ(harness.pointer.mode(), PointerMode::Default);
    EXPECT_EQ(relativeEntries(harness.listView1, tree), QStringList{"A/a.doc"});
}

TEST(AddFolder, FolderVanishingDuringTheScanIsLeftOutQuietly)
{
    TreeMaker tree;
    for (const char* f : {"A", "B", "B/inner"})
        tree.folder(f);
    for (const char* f : {"A/a.doc", "B/b.doc", "B/inner/i.doc"})
        tree.file(f);
    ListHarness harness;
    harness.interaction.onYield = [&] {
        if (harness.interaction.yields == 3) { // after B was gathered, before it is examined
            QDir(tree.path(QStringLiteral("B"))).removeRecursively();
        }
    };
    addFolder(harness, QStringLiteral("doc"), tree.root());
    EXPECT_EQ(relativeEntries(harness.listView1, tree), QStringList{"A/a.doc"});
}

TEST(AddFolder, TensOfThousandsOfFilesInOneFolder)
{
    TreeMaker tree;
    tree.folder("big");
    constexpr int Files = 20000;
    for (int i = 0; i < Files; ++i)
        tree.file(QByteArray("big/f") + QByteArray::number(i) + ".doc");
    ListHarness harness;
    addFolder(harness, QStringLiteral("doc"), tree.root());
    const QStringList entries = ListHarness::entries(harness.listView1);
    EXPECT_EQ(entries.size(), Files);
    EXPECT_EQ(QSet<QString>(entries.begin(), entries.end()).size(), Files);
}

} // namespace
} // namespace tessolvane::lists
