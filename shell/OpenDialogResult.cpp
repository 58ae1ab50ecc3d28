#include "shell/OpenDialogResult.h"

#include "shell/Interaction.h"

#include <QDir>
#include <QFileInfo>

namespace tessolvane {

QStringList qtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        filters.append(parts[i].trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return filters;
}

QString openDialogFileName(const QStringList& chosenFiles, int bufferSize)
{
    QString fileName;
    if (chosenFiles.size() == 1) {
        fileName = QDir::toNativeSeparators(chosenFiles.front());
    } else if (chosenFiles.size() > 1) {
        // absolutePath() keeps the separator of a root folder only ("/", "C:/").
        fileName = QDir::toNativeSeparators(QFileInfo(chosenFiles.front()).absolutePath());
        for (const QString& file : chosenFiles)
            fileName += QChar(u'\0') + QFileInfo(file).fileName();
    }
    if (fileName.size() > bufferSize)
        throw DialogBufferTooSmall();
    return fileName;
}

QString displayedMessageText(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

} // namespace tessolvane
