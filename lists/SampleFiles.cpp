#include "lists/SampleFiles.h"

#include "lists/FolderScan.h"
#include "lists/ListItems.h"
#include "shell/ApplicationTitle.h"
#include "shell/Interaction.h"
#include "shell/PathHelpers.h"
#include "shell/SettingsStore.h"

#include <QDir>

namespace tessolvane::lists {

namespace {

constexpr char16_t ListSeparator = u'|';
// Codes the scrambling works on; anything above passes through.
constexpr int HighestCode = 255;

template <typename Combine>
QString turnText(const QString& text, const QString& key, Interaction& interaction, Combine combine)
{
    QString result;
    result.reserve(text.size());
    qsizetype k = 0;
    for (const QChar c : text) {
        interaction.yield();
        const int a = c.unicode();
        const int b = key.isEmpty() ? 0 : key[k].unicode();
        if (!key.isEmpty())
            k = (k + 1) % key.size();
        result.append(a > HighestCode ? c : QChar(char16_t(combine(a, b))));
    }
    return result;
}

} // namespace

QString ScrambleText(const QString& text, const QString& key, Interaction& interaction)
{
    return turnText(text, key, interaction, [](int a, int b) {
        const int v = a + b;
        return v > HighestCode ? v - HighestCode : v;
    });
}

QString UnscrambleText(const QString& text, const QString& key, Interaction& interaction)
{
    return turnText(text, key, interaction, [](int a, int b) {
        const int v = a - b;
        return v < 1 ? v + HighestCode : v;
    });
}

QString samplesFolder(const QString& programFolder)
{
    return programFolder + QStringLiteral("/Samples");
}

void SaveSampleList(SettingsStore& settings, const QString& programFolder, Interaction& interaction)
{
    const QString folder = samplesFolder(programFolder);
    QString text;
    for (const QString& name : GetFilesInFolder(folder, QStringLiteral("*.*")))
        text += folder + u'/' + name + ListSeparator;
    if (!text.isEmpty())
        text.chop(1);
    settings.write(QStringLiteral("Snapshot"), ScrambleText(text, QString::fromLatin1(SnapshotKey), interaction));
}

void LoadSampleFiles(ListItems& list, SettingsStore& settings, const QString& programFolder,
                     Interaction& interaction)
{
    // The stored default is the text form of false; it names no existing file.
    QString text = settings.read(QStringLiteral("Snapshot"), QStringLiteral("False"));
    text = UnscrambleText(text, QString::fromLatin1(SnapshotKey), interaction);
    const QStringList parts = text.isEmpty() ? QStringList() : text.split(ListSeparator);
    for (const QString& path : parts) {
        if (FileExists(path) && !ListContainsText(list, path))
            list.add(path);
    }

    MessageRequest question;
    question.text = QStringLiteral("Would you like this software to open the folder where these sample files are "
                                   "stored (so that you can view them before working with them)?");
    question.caption = applicationTitle();
    question.buttons = MessageButtons::YesNo;
    question.icon = MessageIcon::None;
    question.defaultAnswer = MessageAnswer::Yes;
    if (interaction.showMessage(question) != MessageAnswer::Yes)
        return;
    // Without a file manager the desktop opens nothing: the user still learns where the samples are.
    const QString folder = samplesFolder(programFolder);
    if (interaction.openInShell(folder + u'/'))
        return;
    MessageRequest failed;
    failed.text = QStringLiteral("The folder of the sample files could not be opened: this desktop has no program set "
                                 "up to show folders.\r\rThe sample files are in:\r%1")
                      .arg(QDir::toNativeSeparators(folder));
    failed.caption = applicationTitle();
    interaction.showMessage(failed);
}

} // namespace tessolvane::lists
