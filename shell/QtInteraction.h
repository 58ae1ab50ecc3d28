#pragma once
// The program's real Interaction: Qt's message box, input dialog and file dialogs, the desktop
// services for handing folders and pages to the shell, and the event loop for yielding.

#include "shell/Interaction.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace tessolvane {

// What the desktop shell is given for a target: http, https and mailto addresses as they are,
// anything else as a local path (so a file name containing ':' never becomes a URL scheme).
QUrl shellUrlFor(const QString& target);

// Where a file dialog starts when nothing else is remembered: the user's documents folder, the
// desktop's standard place for them; the home folder when there is none.
QString documentsFolder();

class QtInteraction : public Interaction {
public:
    // Dialogs are modal to `owner` (the main window) when it is given and still alive.
    explicit QtInteraction(QWidget* owner = nullptr);

    void setOwner(QWidget* owner) { owner_ = owner; }

    MessageAnswer showMessage(const MessageRequest& request) override;
    QString inputBox(const QString& prompt, const QString& caption, const QString& defaultText) override;
    // Starts in the folder of the last file chosen in one of them, else in documentsFolder().
    QString showOpenDialog(const FileDialogRequest& request) override;
    // Starts in documentsFolder() when `initialFolder` is empty.
    QString browseForFolder(const QString& title, const QString& initialFolder) override;
    bool openInShell(const QString& target) override;
    void yield() override;
    QPoint cursorScreenPosition() override;

private:
    QWidget* dialogParent() const;

    QPointer<QWidget> owner_;
    QString lastFileFolder_;
};

} // namespace tessolvane
