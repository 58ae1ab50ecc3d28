#include "lists/DocumentListHandlers.h"

#include "lists/FolderScan.h"
#include "lists/HandlersState.h"
#include "shell/ApplicationTitle.h"

namespace tessolvane::lists {

void DocumentListHandlers::PushButton4_Click()
{
    Interaction& interaction = *controls_.interaction;
    SettingsStore& settings = *controls_.settings;
    ProcedureGuard guard = guardFor(interaction, "PushButton4_Click");

    QString extension;
    guard.step(100, [&] {
        extension = interaction.inputBox(
            QStringLiteral("Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all "
                           "doc files, etc.)"),
            applicationTitle(), settings.read(QStringLiteral("Extension"), QStringLiteral("doc")));
    });
    guard.step(100, [&] {
        if (!extension.isEmpty())
            settings.write(QStringLiteral("Extension"), extension);
    });
    if (guard.condition(102, [&] { return extension.isEmpty(); }))
        return;

    QString chosen;
    guard.step(104, [&] {
        const QString lastFolder = settings.read(QStringLiteral("LastFolder"), QString());
        chosen = interaction.browseForFolder(QStringLiteral("Please select folder:"), lastFolder);
    });
    if (guard.condition(106, [&] { return chosen.isEmpty(); }))
        return;
    QString lastFolder;
    guard.step(333, [&] { lastFolder = chosen; });
    guard.step(334, [&] { settings.write(QStringLiteral("LastFolder"), lastFolder); });

    guard.step(112, [&] { controls_.pointer->setMode(PointerMode::Busy); });
    QStringList folders;
    guard.step(114, [&] { folders = QStringList{chosen + u'/'}; });
    guard.step(116, [&] { GetSubDirectories2016(folders, true, interaction); });
    // The pass's own steps report under this handler's statement numbers.
    int found = -1; // unknown when the pass fails
    guard.step(118, [&] {
        found = AppendFilesOfFolders(folders, QStringLiteral("*.") + extension, state_->listView1,
                                     [&](int line, const std::function<void()>& statement) { guard.step(line, statement); });
    });
    guard.step(136, [&] { controls_.pointer->setMode(PointerMode::Default); });
    // A scan that finds nothing says so, naming the extension and the folder.
    guard.step(138, [&] {
        if (found != 0)
            return;
        MessageRequest message;
        message.text = nothingFoundMessage({chosen}, extension);
        message.caption = applicationTitle();
        interaction.showMessage(message);
    });
}

} // namespace tessolvane::lists
