// Drops of files and folders from a file manager onto the document list.
#include "ListHarness.h"
#include "TreeMaker.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

namespace tessolvane::lists {
namespace {

using test::ListHarness;
using test::TreeMaker;

std::unique_ptr<QMimeData> fileList(const QStringList& paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// Whether the list would take the data: the drag enters and moves over the list.
bool acceptsDrag(QTreeWidget* list, const QMimeData& data)
{
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(list->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(list->viewport(), &move);
    return enter.isAccepted() && move.isAccepted();
}

// A drop as a file manager delivers it: the drag enters the list, then the data is dropped.
void drop(QTreeWidget* list, const QMimeData& data)
{
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(list->viewport(), &enter);
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(list->viewport(), &event);
}

TEST(DropOnList, OnlyLocalFileListsAreAcceptedAndOnlyOnTheDocumentList)
{
    ListHarness harness;
    QMimeData text;
    text.setText(QStringLiteral("/etc/hostname"));
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.org/a.docx"))});
    QMimeData mixed;
    mixed.setUrls({QUrl::fromLocalFile(QStringLiteral("/docs/a.doc")), QUrl(QStringLiteral("https://example.org/b"))});
    const auto files = fileList({QStringLiteral("/docs/a.doc")});

    EXPECT_FALSE(acceptsDrag(harness.listView1, text));
    EXPECT_FALSE(acceptsDrag(harness.listView1, web));
    EXPECT_FALSE(acceptsDrag(harness.listView1, mixed));
    EXPECT_TRUE(acceptsDrag(harness.listView1, *files));
    EXPECT_FALSE(acceptsDrag(harness.listView2, *files));

    drop(harness.listView1, text);
    drop(harness.listView2, *files);
    EXPECT_EQ(harness.listView1->topLevelItemCount(), 0);
    EXPECT_EQ(harness.listView2->topLevelItemCount(), 0);
}

TEST(DropOnList, FilesAreAppendedAsDeliveredAndFoldersScannedInDropOrder)
{
    TreeMaker tree;
    for (const char* f : {"first.txt", "~$lock.doc", ".hidden.doc", "F", "F/Sub", "G"})
        QByteArray(f).contains('.') ? tree.file(f) : tree.folder(f);
    for (const char* f : {"F/f.doc", "F/notes.txt", "F/~skip.doc", "F/.skip", "F/Sub/s.odt", "G/g.rtf"})
        tree.file(f);
    ListHarness harness;
    ListHarness::fill(harness.listView1, {"earlier"});

    const auto data = fileList({tree.path("first.txt"), tree.path("F"), tree.path("~$lock.doc"),
                                tree.path(".hidden.doc"), tree.path("G"), tree.path("F")});
    drop(harness.listView1, *data);

    const QStringList expected{"earlier",
                               tree.path("first.txt"),
                               tree.path("F/f.doc"),
                               tree.path("F/notes.txt"),
                               tree.path("F/Sub/s.odt"),
                               tree.path("~$lock.doc"),
                               tree.path(".hidden.doc"),
                               tree.path("G/g.rtf"),
                               tree.path("F/f.doc"),
                               tree.path("F/notes.txt"),
                               tree.path("F/Sub/s.odt")};
    EXPECT_EQ(ListHarness::entries(harness.listView1), expected);
    EXPECT_TRUE(harness.interaction.messages.empty());
    EXPECT_EQ(harness.pointer.mode(), PointerMode::Default);
    EXPECT_EQ(harness.settings->read(QStringLiteral("LastFolder"), QStringLiteral("unset")), "unset");
}

TEST(DropOnList, FoldersThatHoldNoFileAreNamedInOneMessage)
{
    TreeMaker tree;
    for (const char* f : {"Empty", "Full", "OnlyLeftOut", "OnlyLeftOut/Sub"})
        tree.folder(f);
    for (const char* f : {"Full/a.doc", "OnlyLeftOut/~$a.doc", "OnlyLeftOut/Sub/.hidden"})
        tree.file(f);
    ListHarness harness;

    const auto data = fileList({tree.path("Empty"), tree.path("Full"), tree.path("OnlyLeftOut")});
    drop(harness.listView1, *data);

    EXPECT_EQ(ListHarness::entries(harness.listView1), QStringList{tree.path("Full/a.doc")});
    EXPECT_EQ(harness.interaction.messageTexts(),
              QStringList{QStringLiteral("No file was found in these folders or their subfolders:\r%1\r%2")
                              .arg(QDir::toNativeSeparators(tree.path("Empty")), QDir::toNativeSeparators(tree.path("OnlyLeftOut")))});
}

TEST(DropOnList, VanishedItemIsReportedAndEarlierEntriesStay)
{
    TreeMaker tree;
    tree.file("here.doc");
    ListHarness harness;

    const auto data = fileList({tree.path("here.doc"), tree.path("gone.doc"), tree.path("here.doc")});
    drop(harness.listView1, *data);

    EXPECT_EQ(ListHarness::entries(harness.listView1), QStringList{tree.path("here.doc")});
    ASSERT_EQ(harness.interaction.messages.size(), 1u);
    const MessageRequest& message = harness.interaction.messages.front();
    EXPECT_TRUE(message.text.contains(tree.path("gone.doc"))) << message.text.toStdString();
    EXPECT_EQ(message.icon, MessageIcon::Exclamation);
}

} // namespace
} // namespace tessolvane::lists
