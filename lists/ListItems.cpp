#include "lists/ListItems.h"

#include <QTreeWidget>

namespace tessolvane::lists {

namespace {

// An entry's tool tip is always its whole text, the full path that the column may cut short.
class Entry : public QTreeWidgetItem {
public:
    explicit Entry(const QString& text)
        : QTreeWidgetItem(QStringList{text})
    {
        // Entries are plain texts: no in-place editing, no dropping onto an entry.
        setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }

    QVariant data(int column, int role) const override
    {
        return role == Qt::ToolTipRole ? QTreeWidgetItem::data(column, Qt::DisplayRole) : QTreeWidgetItem::data(column, role);
    }
};

QTreeWidgetItem* newEntry(const QString& text)
{
    return new Entry(text);
}

} // namespace

ListItems::ListItems(QTreeWidget* view)
    : view_(view)
{
}

QTreeWidget* ListItems::view() const
{
    // qobject_cast asks the object what it is now: a tree widget whose destructor has begun is
    // one no more, where a static downcast would still claim it.
    return qobject_cast<QTreeWidget*>(view_.data());
}

bool ListItems::watches(const QObject* object) const
{
    return object && object == view_.data();
}

QTreeWidget& ListItems::checkedView() const
{
    QTreeWidget* view = this->view();
    if (!view)
        throw ListViewGone();
    return *view;
}

QTreeWidgetItem* ListItems::itemAt(int i) const
{
    QTreeWidget& view = checkedView();
    if (i < 1 || i > view.topLevelItemCount())
        throw IndexOutOfBounds();
    return view.topLevelItem(i - 1);
}

int ListItems::count() const
{
    return checkedView().topLevelItemCount();
}

QString ListItems::text(int i) const
{
    return itemAt(i)->text(0);
}

void ListItems::setText(int i, const QString& text)
{
    itemAt(i)->setText(0, text);
}

void ListItems::add(const QString& text)
{
    checkedView().addTopLevelItem(newEntry(text));
}

void ListItems::insert(int i, const QString& text)
{
    QTreeWidget& view = checkedView();
    if (i < 1 || i > view.topLevelItemCount() + 1)
        throw IndexOutOfBounds();
    view.insertTopLevelItem(i - 1, newEntry(text));
}

void ListItems::remove(int i)
{
    itemAt(i);
    delete checkedView().takeTopLevelItem(i - 1);
}

void ListItems::clear()
{
    checkedView().clear();
}

int ListItems::selectedIndex() const
{
    const QList<QTreeWidgetItem*> selected = checkedView().selectedItems();
    if (selected.isEmpty())
        return 0;
    return checkedView().indexOfTopLevelItem(selected.first()) + 1;
}

void ListItems::select(int i)
{
    QTreeWidgetItem* item = itemAt(i);
    checkedView().setCurrentItem(item);
    item->setSelected(true);
}

void ListItems::ensureVisible(int i)
{
    checkedView().scrollToItem(itemAt(i));
}

int ListItems::hitTest(QPoint viewportPoint) const
{
    QTreeWidget& view = checkedView();
    QTreeWidgetItem* item = view.itemAt(viewportPoint);
    return item ? view.indexOfTopLevelItem(item) + 1 : 0;
}

void ListItems::setFocus()
{
    checkedView().setFocus();
}

QPersistentModelIndex ListItems::reference(int i) const
{
    itemAt(i);
    return QPersistentModelIndex(checkedView().model()->index(i - 1, 0));
}

int ListItems::positionOf(const QPersistentModelIndex& entry) const
{
    const QTreeWidget* view = this->view();
    if (!view || !entry.isValid() || entry.model() != view->model())
        return 0;
    return entry.row() + 1;
}

bool ListContainsText(const ListItems& list, const QString& text)
{
    const int count = list.count();
    for (int i = 1; i <= count; ++i) {
        if (list.text(i).compare(text, Qt::CaseSensitive) == 0)
            return true;
    }
    return false;
}

} // namespace tessolvane::lists
