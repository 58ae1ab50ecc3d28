#pragma once
// An Interaction for tests: answers from a script and records everything that was shown.
// Unscripted messages get their default answer; unscripted dialogs, prompts and browsers cancel.

#include "QtPrinting.h"
#include "shell/Interaction.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <variant>
#include <vector>

namespace tessolvane::test {

class ScriptedInteraction : public Interaction {
public:
    struct InputBoxCall {
        QString prompt;
        QString caption;
        QString defaultText;
    };
    struct BrowseCall {
        QString title;
        QString initialFolder;
    };
    // One error report ("Application Error"): where it happened, as the report writes it
    // ("in <project><date>.<module>.<procedure> "), and the statement number after "at line".
    struct ErrorReport {
        QString location;
        int line = 0;
    };

    // Script: answers are used in order, one per call of the matching kind.
    std::deque<MessageAnswer> messageAnswers;
    std::deque<QString> inputAnswers;
    // A dialog answer is the FileName text, or DialogBufferTooSmall to make the dialog fail so.
    std::deque<std::variant<QString, DialogBufferTooSmall>> dialogAnswers;
    std::deque<QString> folderAnswers;
    QPoint cursor;
    // Runs at every yield (lets a test act "while the program yields").
    std::function<void()> onYield;
    // What openInShell answers: whether the desktop could open the target.
    bool shellOpens = true;
    // Runs when a message is shown, before it is answered.
    std::function<void(const MessageRequest&)> onMessage;

    // What was shown.
    std::vector<MessageRequest> messages;
    std::vector<InputBoxCall> inputBoxes;
    std::vector<FileDialogRequest> dialogs;
    std::vector<BrowseCall> browses;
    QStringList shellOpened;
    int yields = 0;

    MessageAnswer showMessage(const MessageRequest& request) override;
    QString inputBox(const QString& prompt, const QString& caption, const QString& defaultText) override;
    QString showOpenDialog(const FileDialogRequest& request) override;
    QString browseForFolder(const QString& title, const QString& initialFolder) override;
    bool openInShell(const QString& target) override;
    void yield() override;
    QPoint cursorScreenPosition() override { return cursor; }

    // The texts of every message shown, in order.
    QStringList messageTexts() const;
    // The error reports shown, in order.
    std::vector<ErrorReport> errorReports() const;
    // The statement numbers of the error reports shown, in order; of those made at `location`
    // only, when it is given.
    QList<int> reportedLines(const QString& location = {}) const;
    // The texts of the messages that are not error reports, in order.
    QStringList plainMessageTexts() const;
};

} // namespace tessolvane::test
