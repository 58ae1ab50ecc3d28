// The window program's command line: what the arguments ask for, and the built program
// answering --help and --version without a display and refusing what it does not know.
#include "QtPrinting.h"
#include "TessolvaneVersion.h"
#include "app/WindowCommandLine.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <ostream>

namespace tessolvane {
namespace {

struct ArgumentsCase {
    const char* name;
    QStringList arguments; // after the program's name
    WindowStart start;
    const char* errorPart; // for UsageError
};

void PrintTo(const ArgumentsCase& row, std::ostream* out)
{
    *out << row.name;
}

class ReadsWindowArguments : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ReadsWindowArguments, IntoHowToStart)
{
    const WindowArguments got = readWindowArguments(QStringList{QStringLiteral("tessolvane")} + GetParam().arguments);
    EXPECT_EQ(got.start, GetParam().start);
    if (GetParam().start == WindowStart::UsageError) {
        EXPECT_TRUE(got.error.contains(QLatin1String(GetParam().errorPart))) << got.error.toStdString();
        EXPECT_FALSE(got.error.contains(QLatin1Char('\n'))) << got.error.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    WindowCommandLine, ReadsWindowArguments,
    ::testing::Values(
        ArgumentsCase{"NoArguments", {}, WindowStart::ShowWindow, ""},
        ArgumentsCase{"Help", {"--help"}, WindowStart::ShowHelp, ""},
        ArgumentsCase{"HelpShort", {"-h"}, WindowStart::ShowHelp, ""},
        ArgumentsCase{"Version", {"--version"}, WindowStart::ShowVersion, ""},
        ArgumentsCase{"HelpBehindQtOptions", {"-platform", "offscreen", "--help"}, WindowStart::ShowHelp, ""},
        ArgumentsCase{"VersionBehindAnUnknownOption", {"--colour", "--version"}, WindowStart::ShowVersion, ""},
        ArgumentsCase{"WordOptionWithAnHIsNotHelp", {"-stylesheet", "x.qss"}, WindowStart::UsageError, "stylesheet"},
        ArgumentsCase{"UnknownOption", {"--colour"}, WindowStart::UsageError, "colour"},
        ArgumentsCase{"File", {"report.docx"}, WindowStart::UsageError, "report.docx"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built window program; `platform` empty means no display of any kind.
ProgramRun runProgram(const QStringList& arguments, const QString& platform)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TESSOLVANE_PROGRAM), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

struct ProgramCase {
    const char* name;
    QStringList arguments;
    const char* platform; // "" for none
    int exitCode;
    QString outStart;
    QString errPart; // Qt may warn on standard error before the program speaks
    const char* errNotContaining;
};

void PrintTo(const ProgramCase& row, std::ostream* out)
{
    *out << row.name;
}

class WindowProgramAnswers : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(WindowProgramAnswers, OnItsStandardStreams)
{
    const ProgramCase& row = GetParam();
    const ProgramRun run = runProgram(row.arguments, QLatin1String(row.platform));
    EXPECT_EQ(run.exitCode, row.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(row.outStart)) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(row.errPart)) << run.err.toStdString();
    if (row.errPart.isEmpty()) {
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
    if (*row.errNotContaining) {
        EXPECT_FALSE(run.err.contains(QLatin1String(row.errNotContaining))) << run.err.toStdString();
    }
}

const QString usage = QStringLiteral("Usage: tessolvane [OPTIONS]\n");
const QString versionLine = QStringLiteral("tessolvane %1\n").arg(QLatin1String(Version));

INSTANTIATE_TEST_SUITE_P(
    WindowCommandLine, WindowProgramAnswers,
    ::testing::Values(
        ProgramCase{"HelpWithoutADisplay", {"--help"}, "", 0, usage, QString(), ""},
        ProgramCase{"VersionWithoutADisplay", {"--version"}, "", 0, versionLine, QString(), ""},
        ProgramCase{"UnknownOptionGivesUsage", {"--colour"}, "offscreen", 2, QString(),
                    QStringLiteral("tessolvane: Unknown option 'colour'.\n\n") + usage, ""},
        // Qt's own options are taken out before the rest is judged.
        ProgramCase{"QtOptionsAreNotReported", {"-platform", "offscreen", "-reverse", "extra.docx"}, "offscreen", 2,
                    QString(), QStringLiteral("tessolvane: unexpected argument 'extra.docx'"), "Unknown option"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowCommandLine, VersionIsOneLineWithTheBuildsVersion)
{
    EXPECT_EQ(windowVersionText(), QStringLiteral("tessolvane ") + QLatin1String(Version) + QLatin1Char('\n'));
}

} // namespace
} // namespace tessolvane
