// The window beside other programs, with real processes and real files: the real window program's
// run (window_run_driver) signalled or closed in its middle, a window and a command line on the
// same master, and a master that another program saves while the window inserts into it.

#include "ListEntries.h"
#include "RunFixture.h"
#include "RunningProgram.h"
#include "ScriptedInteraction.h"
#include "run/SystemClipboard.h"
#include "app/WindowRun.h"

#include "app/form/Form1.h"
#include "shell/SettingsStore.h"
#include "word/Launchers.h"
#include "word/testing/RecordingLauncher.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace tessolvane::run::test {
namespace {

using tessolvane::test::RunningProgram;

constexpr int kDocuments = 30;
const QString kMarker = QStringLiteral("[[INSERT]]");

class WindowProcessTest : public ::testing::Test {
protected:
    WindowProcessTest()
    {
        master = workspace.copy(QStringLiteral("master.docx"));
        for (int i = 0; i < kDocuments; ++i)
            documents.append(workspace.copy(QStringLiteral("doc1.docx"), QStringLiteral("d%1.docx").arg(100 + i)));
        original = fileBytes(master);
        entriesBefore = workspace.entries();
    }

    // The real window program's run on every document, with `environment` added.
    std::unique_ptr<RunningProgram> startWindow(const std::vector<std::string>& environment = {})
    {
        std::vector<std::string> arguments = {settingsFolder.filePath(QStringLiteral("Marrowick.ini")).toStdString(),
                                              master.toStdString(), kMarker.toStdString()};
        for (const QString& document : documents)
            arguments.push_back(document.toStdString());
        std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen"};
        env.insert(env.end(), environment.begin(), environment.end());
        return std::make_unique<RunningProgram>(WINDOW_RUN_DRIVER, arguments, workspace.path(QString()).toStdString(), env);
    }

    Workspace workspace;
    QTemporaryDir settingsFolder;
    QString master;
    QStringList documents;
    QByteArray original;
    QStringList entriesBefore;
};

struct SignalCase {
    const char* name;
    int signal;
};

class SignalledWindowTest : public WindowProcessTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalledWindowTest, LeavesTheMasterAsItWasAndNoFileOfOurs)
{
    auto window = startWindow();
    ASSERT_TRUE(window->waitForError("yield 3\n")) << "the run did not get going";
    ASSERT_TRUE(QFile::exists(workspace.path(QStringLiteral("temp.doc")))) << "the gathering document exists by now";
    ASSERT_TRUE(QFile::exists(workspace.path(QStringLiteral(".~lock.master.docx#"))));
    window->signal(GetParam().signal);
    const RunningProgram::Ending ending = window->wait();
    EXPECT_FALSE(ending.exited) << ending.err.c_str();
    EXPECT_EQ(ending.signal, GetParam().signal);
    EXPECT_EQ(workspace.entries(), entriesBefore);
    EXPECT_EQ(fileBytes(master), original);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalledWindowTest,
                         ::testing::Values(SignalCase{"SIGINT", SIGINT}, SignalCase{"SIGTERM", SIGTERM},
                                           SignalCase{"SIGHUP", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowProcessTest, ClosingTheWindowDuringTheGatheringRemovesTheTemporaryDocument)
{
    auto window = startWindow({"WINDOW_RUN_CLOSE_AT=3"});
    const RunningProgram::Ending ending = window->wait();
    EXPECT_TRUE(ending.exited && ending.exitCode == 0) << ending.err.c_str();
    EXPECT_NE(ending.err.find("yield 3\n"), std::string::npos);
    EXPECT_EQ(ending.err.find("finished"), std::string::npos) << "the program ended at once";
    EXPECT_EQ(workspace.entries(), entriesBefore);
    EXPECT_EQ(fileBytes(master), original);
}

TEST_F(WindowProcessTest, ClosingTheWindowAfterTheMasterWasSavedLeavesItWholeAndRemovesTheRest)
{
    // The last yield is the one before the temporary document is removed: the master is written.
    auto window = startWindow({"WINDOW_RUN_CLOSE_AT=" + std::to_string(kDocuments + 1)});
    const RunningProgram::Ending ending = window->wait();
    EXPECT_TRUE(ending.exited && ending.exitCode == 0) << ending.err.c_str();
    EXPECT_EQ(ending.err.find("finished"), std::string::npos) << "the program ended at once";
    EXPECT_EQ(workspace.entries(), entriesBefore);
    EXPECT_NE(fileBytes(master), original);
    const QStringList texts = withoutEmpty(readDocument(master).texts());
    EXPECT_EQ(texts.count(documentTexts(1).first()), kDocuments);
}

TEST_F(WindowProcessTest, ACommandLineRunOnTheWindowsMasterIsRefusedNamingTheWindow)
{
    auto window = startWindow();
    ASSERT_TRUE(window->waitForError("yield 2\n"));
    window->signal(SIGSTOP);
    QProcess commandLine;
    commandLine.setWorkingDirectory(workspace.path(QString()));
    commandLine.start(QStringLiteral(TESSOLVANE_INSERT), {master, kMarker, documents.first()});
    ASSERT_TRUE(commandLine.waitForFinished(60000));
    EXPECT_EQ(commandLine.exitCode(), 7);
    const QString err = QString::fromLocal8Bit(commandLine.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("is in use by tessolvane (process %1)").arg(window->pid()))) << err.toStdString();

    window->signal(SIGCONT);
    const RunningProgram::Ending ending = window->wait();
    EXPECT_NE(ending.err.find("message: Done."), std::string::npos) << ending.err.c_str();
    EXPECT_EQ(workspace.entries(), entriesBefore);
}

class WindowBesideOthersTest : public ::testing::Test {
protected:
    WindowBesideOthersTest()
        : settings(workspace.path(QStringLiteral("Marrowick.ini")))
        , engine(clipboard)
        , recording(engine)
    {
        FormServices services;
        services.interaction = &interaction;
        services.settings = &settings;
        services.programFolder = workspace.path(QStringLiteral("program"));
        services.drawOneToHundred = [] { return 50; };
        services.quitProgram = [] {};
        installWindowRun(services, recording, clipboard);
        form = std::make_unique<Form1>(std::move(services));
        master = workspace.copy(QStringLiteral("master.docx"));
        tessolvane::test::fill(form->listView2(), {master});
        tessolvane::test::fill(form->listView1(), {workspace.copy(QStringLiteral("doc1.docx"))});
        form->text1()->setText(kMarker);
    }

    Workspace workspace;
    SettingsStore settings;
    tessolvane::test::ScriptedInteraction interaction;
    SystemClipboard clipboard;
    word::EngineLauncher engine;
    word::RecordingLauncher recording;
    std::unique_ptr<Form1> form;
    QString master;
};

TEST_F(WindowBesideOthersTest, AMasterHeldByACommandLineRunIsRefusedWithOneMessage)
{
    QDir(workspace.path(QString())).mkdir(QStringLiteral("many"));
    for (int i = 0; i < 120; ++i)
        QFile::copy(workspace.path(QStringLiteral("doc1.docx")), workspace.path(QStringLiteral("many/d%1.docx").arg(100 + i)));
    const QByteArray original = fileBytes(master);
    RunningProgram commandLine(TESSOLVANE_INSERT, {"--progress", master.toStdString(), kMarker.toStdString(), "many"},
                               workspace.path(QString()).toStdString());
    ASSERT_TRUE(commandLine.waitForError("Inserting:"));
    commandLine.signal(SIGSTOP);

    QTest::mouseClick(form->pushButton2(), Qt::LeftButton);

    ASSERT_EQ(interaction.messageTexts().size(), 1) << interaction.messageTexts().join(QStringLiteral(" | ")).toStdString();
    const QString message = interaction.messageTexts().first();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(master))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("tessolvane-insert (process %1)").arg(commandLine.pid()))) << message.toStdString();
    EXPECT_TRUE(interaction.errorReports().empty());
    EXPECT_EQ(fileBytes(master), original);
    EXPECT_FALSE(QFile::exists(workspace.path(QStringLiteral("temp.doc"))));
    EXPECT_EQ(recording.instancesStarted(), 0) << "nothing was read";

    commandLine.signal(SIGCONT);
    EXPECT_EQ(commandLine.wait().exitCode, 0);
}

TEST_F(WindowBesideOthersTest, AMasterSavedByAnotherProgramDuringTheRunIsKeptWithOneMessage)
{
    // Another program saves the master right before the run saves it: a new file renamed over it.
    const QString theirs = workspace.copy(QStringLiteral("doc2.docx"), QStringLiteral("theirs.docx"));
    const QByteArray theirBytes = fileBytes(theirs);
    bool masterOpened = false;
    recording.beforeEachCall([&](const std::string& call) {
        if (call == "Documents.Open(" + master.toStdString() + ")")
            masterOpened = true;
        const bool saving = call.size() > 5 && call.compare(call.size() - 5, 5, ".Save") == 0;
        if (masterOpened && saving) {
            const QString script = QStringLiteral("cp \"$1\" \"$2.new\" && mv \"$2.new\" \"$2\"");
            QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, QStringLiteral("sh"), theirs, master});
        }
    });

    QTest::mouseClick(form->pushButton2(), Qt::LeftButton);

    ASSERT_TRUE(masterOpened);
    EXPECT_TRUE(interaction.errorReports().empty());
    ASSERT_EQ(interaction.messageTexts().size(), 1);
    const QString message = interaction.messageTexts().first();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Another program saved the master file"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(master))) << message.toStdString();
    EXPECT_EQ(fileBytes(master), theirBytes);
    const QStringList left = workspace.entries();
    EXPECT_FALSE(left.contains(QStringLiteral("temp.doc")));
    EXPECT_FALSE(left.contains(QStringLiteral(".~lock.master.docx#")));
}

} // namespace
} // namespace tessolvane::run::test
