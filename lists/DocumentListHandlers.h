#pragma once
// The handlers of the two document lists and of the buttons that fill and edit them. The main
// window creates one instance, hands it its controls, connects its buttons to the *_Click
// methods and calls install() once, which takes over the list views' own events (double-click,
// Delete, the drag to reorder, drops from a file manager).

#include "shell/Interaction.h"
#include "shell/SettingsStore.h"
#include "shell/WindowPointer.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <memory>

class QMimeData;
class QTreeWidget;

namespace tessolvane::lists {

class ListItems;

struct ListControls {
    QTreeWidget* listView1 = nullptr; // the documents to insert
    QTreeWidget* listView2 = nullptr; // the master document
    WindowPointer* pointer = nullptr;
    Interaction* interaction = nullptr;
    SettingsStore* settings = nullptr;
    QString programFolder; // holds Samples and drag.ico
};

class DocumentListHandlers : public QObject {
    Q_OBJECT
public:
    explicit DocumentListHandlers(ListControls controls, QObject* parent = nullptr);
    ~DocumentListHandlers() override;

    void install();

    void PushButton1_Click(); // Add Word File(s)
    void PushButton3_Click(); // Clear List
    void PushButton4_Click(); // Add All Word Files In Folder
    void PushButton5_Click(); // Move Up
    void PushButton6_Click(); // Move Down
    void PushButton7_Click(); // Select Master File
    void PushButton8_Click(); // Load Sample/Example Files

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ListItems& listFor(QObject* watched) const;
    // Double-click and Delete on either list: removes its selected entry unless busy.
    void removeSelectedEntry(ListItems& list);
    void ListView1_ItemClick();
    void ListView1_MouseMove(QPoint viewportPoint);
    void ListView1_OLEDragDrop(const QMimeData& data);

    struct State;
    ListControls controls_;
    std::unique_ptr<State> state_;
};

} // namespace tessolvane::lists
