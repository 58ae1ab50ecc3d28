#include "QtPrinting.h"
#include "app/form/ProgramFolder.h"
#include "shell/ApplicationTitle.h"
#include "shell/QtInteraction.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace tessolvane {
namespace {

// Runs `act` on the modal dialog as soon as it shows, while the returned timer lives. A dialog
// that `act` leaves open (a failed ASSERT returns early) is rejected, so that the call showing it
// returns instead of waiting for the test's timeout.
[[nodiscard]] std::unique_ptr<QTimer> whenModalShows(std::function<void(QWidget*)> act)
{
    auto poll = std::make_unique<QTimer>();
    QObject::connect(poll.get(), &QTimer::timeout, [timer = poll.get(), act] {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        timer->stop();
        act(modal);
        if (modal && modal->isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal.data()))
                dialog->reject();
            else
                modal->close();
        }
    });
    poll->start(10);
    return poll;
}

TEST(QtInteraction, MessageBoxShowsCaptionIconButtonsAndLinesAndReturnsTheChoice)
{
    QtInteraction interaction;
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString defaultButton;
    const auto answer = whenModalShows([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        defaultButton = box->defaultButton() ? box->defaultButton()->text().remove('&') : QString();
        box->button(QMessageBox::No)->click();
    });

    MessageRequest request;
    request.text = "first\r\nsecond\r\rthird";
    request.caption = "Question";
    request.buttons = MessageButtons::YesNo;
    request.icon = MessageIcon::Exclamation;
    request.defaultAnswer = MessageAnswer::Yes;
    EXPECT_EQ(interaction.showMessage(request), MessageAnswer::No);

    EXPECT_EQ(caption, QString("Question"));
    EXPECT_EQ(text, QString("first\nsecond\n\nthird"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(defaultButton, QString("Yes"));
}

TEST(QtInteraction, MessageWithoutCaptionCarriesTheApplicationTitle)
{
    QtInteraction interaction;
    QString caption;
    const auto answer = whenModalShows([&](QWidget* modal) {
        caption = modal->windowTitle();
        static_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
    });
    MessageRequest request;
    request.text = "Done.";
    EXPECT_EQ(interaction.showMessage(request), MessageAnswer::Ok);
    EXPECT_EQ(caption, applicationTitle());
}

TEST(QtInteraction, InputBoxGivesTheTypedTextOrEmptyWhenCancelled)
{
    QtInteraction interaction;
    const auto answer = whenModalShows([](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->textValue(), QString("doc"));
        dialog->setTextValue("docx");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(interaction.inputBox("Extension?", "Caption", "doc"), QString("docx"));

    const auto cancel = whenModalShows([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(interaction.inputBox("Extension?", "Caption", "doc"), QString());
}

class QtFileDialogs : public ::testing::Test {
protected:
    QString make(const QString& name)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return file.fileName();
    }

    QTemporaryDir folder;
    QtInteraction interaction;
};

TEST_F(QtFileDialogs, MultiSelectGivesFolderAndNamesSeparatedByNul)
{
    make("a.docx");
    make("b.doc");
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QStringList filters;
    const auto answer = whenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        mode = dialog->fileMode();
        filters = dialog->nameFilters();
        dialog->setDirectory(folder.path());
        dialog->selectFile("\"a.docx\" \"b.doc\"");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    FileDialogRequest request;
    request.flags = FileDialogRequest::MultiSelectFlag;
    request.filter = "Word Files|*.doc;*.docx";
    const QString fileName = interaction.showOpenDialog(request);

    EXPECT_EQ(mode, QFileDialog::ExistingFiles);
    EXPECT_EQ(filters, QStringList{"Word Files (*.doc *.docx)"});
    EXPECT_EQ(fileName, folder.path() + QChar(u'\0') + "a.docx" + QChar(u'\0') + "b.doc");
}

TEST_F(QtFileDialogs, CancelGivesEmptyText)
{
    const auto answer = whenModalShows([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(interaction.showOpenDialog(FileDialogRequest{}), QString());
}

// Where a dialog shows first when it is accepted at once: the folder it started in.
QString startFolderOf(const std::function<void()>& showDialog, const QString& acceptFile = {})
{
    QString shownFolder;
    const auto answer = whenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        shownFolder = dialog->directory().absolutePath();
        if (acceptFile.isEmpty())
            return;
        dialog->selectFile(acceptFile);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    showDialog();
    return shownFolder;
}

// The user's documents folder, as the desktop names it (XDG_DOCUMENTS_DIR), for one test.
class DocumentsFolderScope {
public:
    explicit DocumentsFolderScope(const QString& documents)
        : oldConfig_(qgetenv("XDG_CONFIG_HOME"))
    {
        QFile dirs(config_.filePath("user-dirs.dirs"));
        EXPECT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
        dirs.close();
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }
    ~DocumentsFolderScope() { qputenv("XDG_CONFIG_HOME", oldConfig_); }

private:
    QTemporaryDir config_;
    QByteArray oldConfig_;
};

TEST_F(QtFileDialogs, FileDialogsStartInTheDocumentsFolderThenWhereTheLastFileWasChosen)
{
    QDir(folder.path()).mkpath("Documents");
    QDir(folder.path()).mkpath("elsewhere");
    const QString documents = folder.filePath("Documents");
    const DocumentsFolderScope scope(documents);
    const QString chosen = folder.filePath("elsewhere/a.docx");
    QFile(chosen).open(QIODevice::WriteOnly);
    ASSERT_EQ(documentsFolder(), documents);

    FileDialogRequest master;
    master.title = "Select Master Word File";
    EXPECT_EQ(startFolderOf([&] { EXPECT_EQ(interaction.showOpenDialog(master), chosen); }, chosen), documents);
    FileDialogRequest add;
    add.flags = FileDialogRequest::MultiSelectFlag;
    EXPECT_EQ(startFolderOf([&] { interaction.showOpenDialog(add); }), folder.filePath("elsewhere"))
        << "the folder of the last file chosen is remembered";
    EXPECT_EQ(startFolderOf([&] { interaction.browseForFolder("Please select folder:", QString()); }), documents)
        << "the folder browser without a last folder";
}

TEST_F(QtFileDialogs, WithoutADocumentsFolderDialogsStartInTheHomeFolder)
{
    const DocumentsFolderScope scope(folder.filePath("no such folder"));
    EXPECT_EQ(documentsFolder(), QDir::homePath());
    EXPECT_EQ(startFolderOf([&] { interaction.showOpenDialog(FileDialogRequest{}); }), QDir::homePath());
}

// The desktop reports whether it could open a folder: without any program to open it, it could not.
TEST_F(QtFileDialogs, OpeningAFolderWithoutAFileManagerAnswersFalse)
{
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir emptyFolder;
    qputenv("PATH", emptyFolder.path().toUtf8());
    const bool opened = interaction.openInShell(folder.path());
    qputenv("PATH", path);
    EXPECT_FALSE(opened);
}

TEST_F(QtFileDialogs, FolderBrowserStartsInTheInitialFolder)
{
    QDir(folder.path()).mkpath("start/inner");
    const QString start = folder.filePath("start");
    QString shownFolder;
    const auto answer = whenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        shownFolder = dialog->directory().absolutePath();
        dialog->selectFile(start + "/inner");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(interaction.browseForFolder("Choose a folder", start), start + "/inner");
    EXPECT_EQ(shownFolder, start);
}

TEST(ProgramFolder, InstalledDataFolderWinsWhenItExists)
{
    QTemporaryDir prefix;
    QDir(prefix.path()).mkpath("bin");
    const QString bin = prefix.filePath("bin");
    EXPECT_EQ(programFolderFor(bin, "../share/tessolvane"), bin);
    QDir(prefix.path()).mkpath("share/tessolvane");
    EXPECT_EQ(programFolderFor(bin, "../share/tessolvane"), prefix.filePath("share/tessolvane"));
    EXPECT_EQ(programFolderFor(bin, QString()), bin);
}

} // namespace
} // namespace tessolvane
