// The window program as a user drives it, for tests that signal or close it during a run: the
// program's own services (the document engine, the desktop clipboard, the way out that ends the
// program at once) and its signal handling, the real main window (offscreen), its lists filled
// and "Start Inserting" clicked. Messages get their default answer.
//
//     window_run_driver SETTINGS.ini MASTER MARKER DOCUMENT...
//
// Writes "yield N" to standard error at every yield of the run, "message: TEXT" for every message,
// and "finished" when the click handler returns. With WINDOW_RUN_CLOSE_AT=N the window is closed
// at the N-th yield, as a user closes it.

#include "ListEntries.h"
#include "ScriptedInteraction.h"

#include "app/ProgramServices.h"
#include "app/form/Form1.h"
#include "cleanup/CleanupRegistry.h"
#include "shell/SettingsStore.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: window_run_driver SETTINGS.ini MASTER MARKER DOCUMENT...\n");
        return 2;
    }
    cleanup::installSignalCleanup();
    QApplication application(argc, argv);

    tessolvane::test::ScriptedInteraction interaction;
    tessolvane::SettingsStore settings(QString::fromLocal8Bit(argv[1]));
    tessolvane::Form1 form(tessolvane::makeProgramServices(interaction, settings));

    const char* closeAt = std::getenv("WINDOW_RUN_CLOSE_AT");
    const int closingYield = closeAt ? std::atoi(closeAt) : 0;
    interaction.onYield = [&] {
        std::fprintf(stderr, "yield %d\n", interaction.yields);
        std::fflush(stderr);
        if (interaction.yields == closingYield)
            form.close();
    };
    interaction.onMessage = [](const tessolvane::MessageRequest& request) {
        std::fprintf(stderr, "message: %s\n", request.text.toLocal8Bit().constData());
        std::fflush(stderr);
    };

    tessolvane::test::fill(form.listView2(), {QString::fromLocal8Bit(argv[2])});
    QStringList documents;
    for (int i = 4; i < argc; ++i)
        documents.append(QString::fromLocal8Bit(argv[i]));
    tessolvane::test::fill(form.listView1(), documents);
    form.text1()->setText(QString::fromLocal8Bit(argv[3]));
    form.show();

    QTest::mouseClick(form.pushButton2(), Qt::LeftButton);
    std::fprintf(stderr, "finished\n");
    return 0;
}
