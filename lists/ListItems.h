#pragma once
// A 1-based view of a list view's entries. The tree widget's top-level items are the only copy
// of the data: every operation reads or writes them directly. An entry is one text, in column 0.
// Positions outside an operation's range change nothing and throw IndexOutOfBounds, which the
// calling procedure's guard reports.

#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <stdexcept>

class QTreeWidget;
class QTreeWidgetItem;

namespace tessolvane::lists {

class IndexOutOfBounds : public std::out_of_range {
public:
    IndexOutOfBounds() : std::out_of_range("Index out of bounds") {}
};

// Thrown by every operation once the list view itself has been destroyed.
class ListViewGone : public std::runtime_error {
public:
    ListViewGone() : std::runtime_error("The list is no longer available") {}
};

class ListItems {
public:
    explicit ListItems(QTreeWidget* view);

    // The list view; null once it is gone or its destruction has begun.
    QTreeWidget* view() const;
    // True when `object` is the list view, also while it is being destroyed (compared, not cast).
    bool watches(const QObject* object) const;

    int count() const;
    // 1 <= i <= count.
    QString text(int i) const;
    void setText(int i, const QString& text);
    // Appends at count + 1.
    void add(const QString& text);
    // 1 <= i <= count + 1; entries from i on move down one.
    void insert(int i, const QString& text);
    // 1 <= i <= count; entries after i move up one.
    void remove(int i);
    void clear();

    // Position of the selected entry, 0 when none is selected.
    int selectedIndex() const;
    // Makes entry i the selected and current entry.
    void select(int i);
    // Scrolls so that entry i is in view.
    void ensureVisible(int i);
    // The entry under a point in the list's viewport coordinates, 0 when none.
    int hitTest(QPoint viewportPoint) const;
    void setFocus();

    // A reference to entry i that follows the entry while others are inserted or removed before
    // it and becomes invalid when the entry itself leaves the list.
    QPersistentModelIndex reference(int i) const;
    // The position of a referenced entry, 0 when it has left the list.
    int positionOf(const QPersistentModelIndex& entry) const;

private:
    QTreeWidget& checkedView() const;
    QTreeWidgetItem* itemAt(int i) const;

    // A QPointer<QTreeWidget> would downcast an object under destruction each time it is read.
    QPointer<QObject> view_;
};

// True when an entry's text equals text: ordinal, case-sensitive, no trimming or normalising.
bool ListContainsText(const ListItems& list, const QString& text);

} // namespace tessolvane::lists
