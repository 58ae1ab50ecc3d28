#pragma once
// Reading and filling a list view's entries (the first column of its top-level rows).

#include "QtPrinting.h"

#include <QStringList>

class QTreeWidget;

namespace tessolvane::test {

// The entries' texts, top to bottom.
QStringList entries(const QTreeWidget* list);
// Appends one entry per text, made as the program makes its entries.
void fill(QTreeWidget* list, const QStringList& texts);

} // namespace tessolvane::test
