#pragma once
// The lists' controls in a small window of their own: the two list views and the buttons that
// edit them, wired to DocumentListHandlers as the main window wires them, with a scripted
// interaction and a settings store in a temporary folder.

#include "lists/DocumentListHandlers.h"
#include "ListEntries.h"
#include "ScriptedInteraction.h"
#include "shell/SettingsStore.h"
#include "shell/WindowPointer.h"

#include <QPoint>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWidget>
#include <initializer_list>
#include <memory>

namespace tessolvane::lists::test {

class ListHarness {
public:
    // programFolder: where Samples and drag.ico are looked for; empty for none.
    explicit ListHarness(const QString& programFolder = {});
    ~ListHarness();

    tessolvane::test::ScriptedInteraction interaction;
    QTemporaryDir configFolder;
    std::unique_ptr<SettingsStore> settings;
    WindowPointer pointer;
    QWidget window;
    QTreeWidget* listView1 = nullptr;
    QTreeWidget* listView2 = nullptr;
    QPushButton* pushButton1 = nullptr; // Add Word File(s)
    QPushButton* pushButton3 = nullptr; // Clear List
    QPushButton* pushButton4 = nullptr; // Add All Word Files In Folder
    QPushButton* pushButton5 = nullptr; // Move Up
    QPushButton* pushButton6 = nullptr; // Move Down
    QPushButton* pushButton7 = nullptr; // Select Master File
    QPushButton* pushButton8 = nullptr; // Load Sample/Example Files
    std::unique_ptr<DocumentListHandlers> handlers;

    void click(QPushButton* button);
    // The shared entry helpers, under the harness's name as the list tests call them.
    static QStringList entries(const QTreeWidget* list) { return tessolvane::test::entries(list); }
    static void fill(QTreeWidget* list, const QStringList& texts) { tessolvane::test::fill(list, texts); }
    // Selects entry i (1-based) as a user's click would leave it.
    static void select(QTreeWidget* list, int i);
    // 1-based position of the selected entry, 0 for none.
    static int selectedPosition(const QTreeWidget* list);
    // The centre of entry i in the list's viewport coordinates.
    static QPoint entryCentre(const QTreeWidget* list, int i);
    // Drags entry `from` with the left button over the entries `via`, in order, onto entry `to`,
    // and lets go there.
    static void drag(QTreeWidget* list, int from, std::initializer_list<int> via, int to);
};

} // namespace tessolvane::lists::test
