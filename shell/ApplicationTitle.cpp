#include "shell/ApplicationTitle.h"

namespace tessolvane {

namespace {

QString& currentTitle()
{
    static QString title = QString::fromLatin1(ProductName);
    return title;
}

} // namespace

QString applicationTitleFor(const QString& productName)
{
    QString title = productName;
    while (title.size() > ApplicationTitleMaxLength) {
        const qsizetype lastSpace = title.lastIndexOf(QLatin1Char(' '));
        if (lastSpace < 0)
            break;
        title.truncate(lastSpace);
    }
    return title;
}

QString applicationTitle()
{
    return currentTitle();
}

void setApplicationTitle(const QString& title)
{
    currentTitle() = title;
}

} // namespace tessolvane
