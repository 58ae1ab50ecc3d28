// Times the folder scan of "Add All Word Files In Folder" on one folder tree: the breadth-first
// walk and the folder-file pass appending to a real list view, with the program's own
// interaction serving the window's event loop at every yield. Prints the milliseconds and the entries added.
//
// Usage: tessolvane-bench-scan FOLDER [PATTERN]
#include "lists/FolderScan.h"
#include "lists/ListItems.h"
#include "shell/QtInteraction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <cstdio>

namespace {

// The program's own interaction, counting its yields.
class CountingInteraction : public tessolvane::QtInteraction {
public:
    int yields = 0;
    void yield() override
    {
        ++yields;
        QtInteraction::yield();
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [PATTERN]\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString pattern = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("*.*");

    QTreeWidget view;
    view.resize(460, 170);
    view.show();
    tessolvane::lists::ListItems list(&view);
    CountingInteraction interaction;

    QElapsedTimer timer;
    timer.start();
    QStringList folders{folder + u'/'};
    tessolvane::lists::GetSubDirectories2016(folders, true, interaction);
    const qint64 walked = timer.elapsed();
    tessolvane::lists::AppendFilesOfFolders(folders, pattern, list,
                                            [](int, const std::function<void()>& statement) { statement(); });
    const qint64 total = timer.elapsed();

    std::printf("folders %lld files %d yields %d walk_ms %lld total_ms %lld\n", static_cast<long long>(folders.size()),
                list.count(), interaction.yields, static_cast<long long>(walked), static_cast<long long>(total));
    return 0;
}
