#include "ScriptedInteraction.h"

#include <QCoreApplication>

namespace tessolvane::test {

namespace {

bool isErrorReport(const MessageRequest& message)
{
    return message.caption == QLatin1String("Application Error");
}

} // namespace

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

bool ScriptedInteraction::openInShell(const QString& target)
{
    shellOpened.append(target);
    return shellOpens;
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

std::vector<ScriptedInteraction::ErrorReport> ScriptedInteraction::errorReports() const
{
    // A report reads "<description>\r\n<location>at line <n>\r\r<request to write>"; only the
    // description is free text, so the statement is found from the end.
    std::vector<ErrorReport> reports;
    for (const MessageRequest& m : messages) {
        if (!isErrorReport(m))
            continue;
        const qsizetype at = m.text.lastIndexOf(QLatin1String("at line "));
        const qsizetype locationStart = m.text.lastIndexOf(QLatin1String("\r\n"), at) + 2;
        const qsizetype lineStart = at + 8;
        reports.push_back({m.text.mid(locationStart, at - locationStart),
                           m.text.mid(lineStart, m.text.indexOf(QLatin1Char('\r'), lineStart) - lineStart).toInt()});
    }
    return reports;
}

QList<int> ScriptedInteraction::reportedLines(const QString& location) const
{
    QList<int> lines;
    for (const ErrorReport& report : errorReports()) {
        if (location.isEmpty() || report.location == location)
            lines.append(report.line);
    }
    return lines;
}

QStringList ScriptedInteraction::plainMessageTexts() const
{
    QStringList texts;
    for (const MessageRequest& m : messages) {
        if (!isErrorReport(m))
            texts.append(m.text);
    }
    return texts;
}

} // namespace tessolvane::test
