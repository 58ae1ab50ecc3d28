// The window program: creates the main window, runs its start-up sequence and shows it.
#include "app/ProgramServices.h"
#include "app/WindowCommandLine.h"
#include "app/form/Form1.h"
#include "cleanup/CleanupRegistry.h"
#include "shell/QtInteraction.h"
#include "shell/SettingsStore.h"
#include "word/Launchers.h"

#include <QApplication>

#include <cstdio>

namespace {

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

int main(int argc, char** argv)
{
    word::keepLocalTimeZone();
    // --help and --version answer before QApplication, which needs a display.
    const tessolvane::WindowArguments early = tessolvane::readWindowArguments(argumentsOf(argc, argv));
    if (early.start == tessolvane::WindowStart::ShowHelp) {
        print(stdout, tessolvane::windowHelpText());
        return 0;
    }
    if (early.start == tessolvane::WindowStart::ShowVersion) {
        print(stdout, tessolvane::windowVersionText());
        return 0;
    }

    // SIGINT, SIGTERM and SIGHUP remove a run's temporary document, scratch and lock files before
    // the program dies of them.
    cleanup::installSignalCleanup();
    QApplication application(argc, argv);
    // QApplication has taken its own options out; anything left is not for this program.
    const tessolvane::WindowArguments rest = tessolvane::readWindowArguments(QCoreApplication::arguments());
    if (rest.start == tessolvane::WindowStart::UsageError) {
        print(stderr, QStringLiteral("tessolvane: %1\n\n").arg(rest.error) + tessolvane::windowHelpText());
        return 2;
    }

    QCoreApplication::setApplicationName(QStringLiteral("tessolvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.marrowick.Tessolvane"));

    tessolvane::QtInteraction interaction;
    tessolvane::SettingsStore settings;
    tessolvane::Form1 form(tessolvane::makeProgramServices(interaction, settings));
    interaction.setOwner(&form);

    form.Form_Load();
    form.show();
    return application.exec();
}
