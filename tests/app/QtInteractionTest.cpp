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
