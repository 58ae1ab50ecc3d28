#include "ScriptedInteraction.h"

#include <QCoreApplication>

namespace tessolvane::testing {

MessageAnswer ScriptedInteraction::showMessage(const MessageRequest& request)
{
    messages.push_back(request);
    if (onMessage)
        onMessage(request);
    if (messageAnswers.empty())
        return request.buttons == MessageButtons::Ok ? MessageAnswer::Ok : request.defaultAnswer;
    MessageAnswer answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

QString ScriptedInteraction::inputBox(const QString& prompt, const QString& caption, const QString& defaultText)
{
    inputBoxes.push_back({prompt, caption, defaultText});
    if (inputAnswers.empty())
        return {};
    QString answer = inputAnswers.front();
    inputAnswers.pop_front();
    return answer;
}

QString ScriptedInteraction::showOpenDialog(const FileDialogRequest& request)
{
    dialogs.push_back(request);
    if (dialogAnswers.empty())
        return {};
    auto answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    if (auto* failure = std::get_if<DialogBufferTooSmall>(&answer))
        throw *failure;
    return std::get<QString>(answer);
}

QString ScriptedInteraction::browseForFolder(const QString& title, const QString& initialFolder)
{
    browses.push_back({title, initialFolder});
    if (folderAnswers.empty())
        return {};
    QString answer = folderAnswers.front();
    folderAnswers.pop_front();
    return answer;
}

void ScriptedInteraction::openInShell(const QString& target)
{
    shellOpened.append(target);
}

void ScriptedInteraction::yield()
{
    ++yields;
    QCoreApplication::processEvents();
    if (onYield)
        onYield();
}

QStringList ScriptedInteraction::messageTexts() const
{
    QStringList texts;
    for (const auto& m : messages)
        texts.append(m.text);
    return texts;
}

} // namespace tessolvane::testing
