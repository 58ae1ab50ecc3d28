#pragma once
// Every modal interaction of the program (message boxes, the input box, the file dialogs, the
// folder browser, handing a folder or page to the desktop shell) and every yield to the event
// loop goes through this one interface. The window owns the real one (QtInteraction); tests hand
// in a scripted one that answers from a script and records what was shown.

#include <QPoint>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace tessolvane {

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Exclamation, Question, Information, Critical };
enum class MessageAnswer { Ok, Yes, No, Closed };

struct MessageRequest {
    QString text;
    // Empty: the box carries the application title (see ApplicationTitle.h).
    QString caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    MessageAnswer defaultAnswer = MessageAnswer::Ok;
};

// A file-open dialog as the handlers configure it. `filter` uses the "Label|pattern|Label|pattern"
// form; `flags` are the dialog's option bits as the handler sets them (only the multi-select bit
// 512 changes what the dialog does here).
struct FileDialogRequest {
    QString fileName;
    int flags = 0;
    QString title;
    QString filter;
    int bufferSize = 30000;

    static constexpr int MultiSelectFlag = 512;
    bool multiSelect() const { return (flags & MultiSelectFlag) != 0; }
};

// Thrown by showOpenDialog when the chosen names do not fit the dialog's file-name buffer.
class DialogBufferTooSmall : public std::runtime_error {
public:
    DialogBufferTooSmall() : std::runtime_error("The file name buffer is too small for the selection") {}
};

class Interaction {
public:
    virtual ~Interaction() = default;

    // Shows a modal message and returns the button the user chose.
    virtual MessageAnswer showMessage(const MessageRequest& request) = 0;

    // Modal input box; returns the typed text, or "" when the user cancelled.
    virtual QString inputBox(const QString& prompt, const QString& caption, const QString& defaultText) = 0;

    // Modal file-open dialog. Returns "" when cancelled; one full path for a single file; for
    // several files the folder (no trailing separator except a root folder), then each name, all
    // joined by single NUL characters. Throws DialogBufferTooSmall when the result would exceed
    // request.bufferSize characters.
    virtual QString showOpenDialog(const FileDialogRequest& request) = 0;

    // Modal folder browser starting in initialFolder (may be empty). Returns "" when cancelled.
    virtual QString browseForFolder(const QString& title, const QString& initialFolder) = 0;

    // Hands a folder path or a web address to the desktop shell. Returns false when the desktop
    // could not open it (no program set up for it, for one).
    virtual bool openInShell(const QString& target) = 0;

    // Processes pending window events once, so the window repaints and handles input.
    virtual void yield() = 0;

    // The pointer's position on the screen, in pixels.
    virtual QPoint cursorScreenPosition() = 0;
};

} // namespace tessolvane
