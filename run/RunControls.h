#pragma once
// What the insertion run and the transfer operations work on: the main window's controls (the
// only copy of the document list, the master and the insert options, read at the moment of use)
// and the services the window owns. Nothing here is owned; the window outlives every run.

#include "shell/Interaction.h"
#include "shell/WindowPointer.h"

#include <QString>
#include <functional>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QTreeWidget;

namespace word {
class Clipboard;
class Launcher;
}

namespace tessolvane::run {

struct RunControls {
    QTreeWidget* listView1 = nullptr;      // DocumentList: one full path per entry
    QTreeWidget* listView2 = nullptr;      // MasterDocument: none or one full path
    QLineEdit* text1 = nullptr;            // the marker text
    QCheckBox* check3 = nullptr;           // page breaks between documents
    QRadioButton* option1 = nullptr;       // portrait when selected, landscape otherwise
    QProgressBar* progressBar1 = nullptr;  // value in percent and a caption of its own
    WindowPointer* pointer = nullptr;
    Interaction* interaction = nullptr;
    word::Launcher* launcher = nullptr;
    word::Clipboard* clipboard = nullptr;  // the one the launcher's instances copy to and paste from
    // Sets the caption drawn on the progress bar. Required: the run has no other way to show it.
    std::function<void(const QString&)> setProgressCaption;
};

// Caption of the run's messages: the program's application title.
QString messageCaption(const RunControls& controls);

// The value of Check3 as the run sees it: 1 when ticked, 0 otherwise.
int check3Value(const RunControls& controls);
bool portraitSelected(const RunControls& controls);

// Entry `position` (1-based) of a list view. Throws std::out_of_range when there is none.
QString listEntry(const QTreeWidget* listView, int position);
int listCount(const QTreeWidget* listView);

// The caption drawn on the progress bar, through setProgressCaption; without one it throws
// std::bad_function_call, which the calling step reports.
void setProgressText(const RunControls& controls, const QString& text);

void setBusyPointer(const RunControls& controls);

} // namespace tessolvane::run
