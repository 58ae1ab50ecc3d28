// The command line, the output checks and the benchmark hold on to the step-by-step run without a
// window (insertion::runStepwise: the run's statements, plain). It stands in for the window only
// if it makes the very calls the window's run makes, with the window's guards, hooks and options:
// this compares the two call logs on the same inputs.

#include "RunTestBase.h"

#include "insertion/StepwiseRun.h"

#include <QFile>

namespace tessolvane::run::test {
namespace {

using StepwiseSequence = RunTestBase;

// The calls made on word-processor instances, without the window's preparation of the run's
// documents before the gathering.
std::vector<std::string> instanceCalls(const std::vector<std::string>& calls)
{
    std::vector<std::string> kept;
    for (const std::string& call : calls) {
        if (call.rfind("prepare(", 0) != 0)
            kept.push_back(call);
    }
    return kept;
}

TEST_F(StepwiseSequence, MakesTheCallsTheWindowMakes)
{
    const QStringList documents = listDocuments(3);
    window.check3.setChecked(true);
    const QString temporary = workspace.path(QStringLiteral("temp.doc"));

    // The stand-in first, on the same master, which is then put back as it was.
    QFile masterFile(master);
    ASSERT_TRUE(masterFile.open(QIODevice::ReadOnly));
    const QByteArray original = masterFile.readAll();
    masterFile.close();
    std::vector<std::string> paths;
    for (const QString& document : documents)
        paths.push_back(document.toStdString());
    const insertion::FixedOptions options(true, word::Orientation::Portrait, Marker.toStdString());
    insertion::ListedDocuments listed(paths);
    insertion::runStepwise(recording, clipboard, options, listed, master.toStdString(), temporary.toStdString());
    const std::vector<std::string> standIn = instanceCalls(recording.calls());
    ASSERT_TRUE(masterFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    masterFile.write(original);
    masterFile.close();
    recording.clearCalls();

    makeRun().PushButton2_Click();
    ASSERT_EQ(window.interaction.messageTexts(), QStringList{QStringLiteral("Done.")});
    EXPECT_EQ(instanceCalls(recording.calls()), standIn);
}

} // namespace
} // namespace tessolvane::run::test
