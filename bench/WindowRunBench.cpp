// tessolvane-bench-window: the window's "Start Inserting" run, for the benchmark, through the
// window's own code: InsertionRun::PushButton2_Click over real controls on the offscreen
// platform, the desktop clipboard, the engine launcher and an interaction that yields to the
// event loop as the window's does and answers every question with its default.
// Usage: tessolvane-bench-window [--page-breaks] [--landscape] MASTER MARKER DOCUMENT...
// Changes MASTER in place, as the window does; the temporary document is written beside it.

#include "run/InsertionRun.h"
#include "run/SystemClipboard.h"
#include "word/Launchers.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTreeWidget>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace tessolvane;

// The user of the benchmark: answers every question with its default and yields as the
// window's own interaction does. Messages are kept; the last one tells how the run ended.
class UnattendedInteraction : public Interaction {
public:
    MessageAnswer showMessage(const MessageRequest& request) override
    {
        messages.push_back(request.text);
        return request.defaultAnswer;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString showOpenDialog(const FileDialogRequest&) override { return {}; }
    QString browseForFolder(const QString&, const QString&) override { return {}; }
    bool openInShell(const QString&) override { return true; }
    void yield() override { QCoreApplication::processEvents(); }
    QPoint cursorScreenPosition() override { return {}; }

    QStringList messages;
};

void append(QTreeWidget& list, const std::string& path)
{
    list.addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromStdString(path)}));
}

} // namespace

int main(int argc, char** argv)
{
    word::keepLocalTimeZone(); // as the program's own main does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    bool pageBreaks = false;
    bool landscape = false;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--page-breaks")
            pageBreaks = true;
        else if (argument == "--landscape")
            landscape = true;
        else
            positional.push_back(argument);
    }
    if (positional.size() < 3) {
        std::fprintf(stderr, "usage: tessolvane-bench-window [--page-breaks] [--landscape] MASTER MARKER DOCUMENT...\n");
        return 2;
    }

    QWidget window;
    QTreeWidget listView1(&window);
    QTreeWidget listView2(&window);
    QLineEdit text1(QString::fromStdString(positional[1]), &window);
    QCheckBox check3(&window);
    QRadioButton option1(&window);
    QRadioButton option2(&window);
    QProgressBar progressBar1(&window);
    check3.setChecked(pageBreaks);
    (landscape ? option2 : option1).setChecked(true);
    progressBar1.setRange(0, 100);
    append(listView2, positional[0]);
    for (std::size_t i = 2; i < positional.size(); ++i)
        append(listView1, positional[i]);

    WindowPointer pointer;
    UnattendedInteraction interaction;
    run::SystemClipboard clipboard;
    word::EngineLauncher launcher(clipboard);
    run::RunControls controls;
    controls.listView1 = &listView1;
    controls.listView2 = &listView2;
    controls.text1 = &text1;
    controls.check3 = &check3;
    controls.option1 = &option1;
    controls.progressBar1 = &progressBar1;
    controls.pointer = &pointer;
    controls.interaction = &interaction;
    controls.launcher = &launcher;
    controls.clipboard = &clipboard;
    controls.setProgressCaption = [&progressBar1](const QString& text) { progressBar1.setFormat(text); };

    run::InsertionRun(controls).PushButton2_Click();

    // A run that failed somewhere says so in error reports before its closing message.
    if (interaction.messages != QStringList{QStringLiteral("Done.")}) {
        for (const QString& message : interaction.messages)
            std::fprintf(stderr, "tessolvane-bench-window: %s\n", qPrintable(message));
        return 1;
    }
    return 0;
}
