#include "run/WordAvailability.h"

#include "run/OpenElsewhere.h"
#include "run/ProceedQuestion.h"

#include "word/WordInstance.h"

#include <QStringList>
#include <memory>

namespace tessolvane::run {

namespace {

// The five-part message shown when no instance can be started.
QString wordNotInstalledMessage()
{
    const QStringList parts{
        QStringLiteral("Error 842001. A normal instance of Word could not be created."),
        QStringLiteral("1. Please make sure Word is installed on this computer."),
        QStringLiteral("2. Please open Word normally and make sure a blank document opens immediately without any "
                       "interrupting window (such as an Word file recovery window)."),
        QStringLiteral("3. Please make sure that when you double-click on a DOC or DOCX file that Word opens normally "
                       "without any interrupting messages."),
        QStringLiteral("4. All versions of Word are supported by this software except for the rare Word Starter and "
                       "Student editions."),
    };
    return parts.join(QStringLiteral("\r\n\r\n"));
}

} // namespace

void EnsureWordInstalled(word::Launcher& launcher, Interaction& interaction, const QString& applicationTitle,
                         const std::function<void()>& endProgram)
{
    // Every step is skipped silently when it fails.
    std::unique_ptr<word::WordInstance> instance;
    try {
        instance = launcher.start();
    } catch (...) {
    }
    if (!instance) {
        MessageRequest request;
        request.text = wordNotInstalledMessage();
        request.caption = applicationTitle;
        try {
            interaction.showMessage(request);
        } catch (...) {
        }
        if (endProgram)
            endProgram();
        return;
    }
    try {
        instance->Quit();
    } catch (...) {
    }
}

bool WarnIfWordOpen(const QStringList& runFiles, Interaction& interaction, const QString& applicationTitle)
{
    const QList<OpenFile> open = filesOpenElsewhere(runFiles);
    if (open.isEmpty())
        return false;
    return declinedToProceed(interaction, openElsewhereQuestion(open), applicationTitle);
}

} // namespace tessolvane::run
