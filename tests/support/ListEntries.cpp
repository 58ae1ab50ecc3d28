#include "ListEntries.h"

#include <QTreeWidget>

namespace tessolvane::test {

QStringList entries(const QTreeWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts.append(list->topLevelItem(i)->text(0));
    return texts;
}

void fill(QTreeWidget* list, const QStringList& texts)
{
    for (const QString& text : texts) {
        auto* item = new QTreeWidgetItem(QStringList{text});
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        list->addTopLevelItem(item);
    }
}

} // namespace tessolvane::test
