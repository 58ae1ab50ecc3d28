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

class QtInteraction : public Interaction {
public:
    // Dialogs are modal to `owner` (the main window) when it is given and still alive.
    explicit QtInteraction(QWidget* owner = nullptr);

    void setOwner(QWidget* owner) { owner_ = owner; }

    MessageAnswer showMessage(const MessageRequest& request) override;
    QString inputBox(const QString& prompt, const QString& caption, const QString& defaultText) override;
    QString showOpenDialog(const FileDialogRequest& request) override;
    QString browseForFolder(const QString& title, const QString& initialFolder) override;
    void openInShell(const QString& target) override;
    void yield() override;
    QPoint cursorScreenPosition() override;

private:
    QWidget* dialogParent() const;

    QPointer<QWidget> owner_;
};

} // namespace tessolvane
