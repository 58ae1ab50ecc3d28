#include "run/RunControls.h"

#include "shell/ApplicationTitle.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTreeWidget>

#include <stdexcept>

namespace tessolvane::run {

int check3Value(const RunControls& controls)
{
    return controls.check3->checkState() == Qt::Checked ? 1 : 0;
}

bool portraitSelected(const RunControls& controls)
{
    return controls.option1->isChecked();
}

QString listEntry(const QTreeWidget* listView, int position)
{
    const QTreeWidgetItem* item = position >= 1 ? listView->topLevelItem(position - 1) : nullptr;
    if (!item)
        throw std::out_of_range("Index out of bounds");
    return item->text(0);
}

int listCount(const QTreeWidget* listView)
{
    return listView->topLevelItemCount();
}

QString messageCaption(const RunControls&)
{
    return applicationTitle();
}

void setProgressText(const RunControls& controls, const QString& text)
{
    controls.setProgressCaption(text);
}

void setBusyPointer(const RunControls& controls)
{
    controls.pointer->setMode(PointerMode::Busy);
}

} // namespace tessolvane::run
