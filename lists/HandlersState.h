#pragma once
// What the list handlers keep between events (the two lists, the drag pointer and the
// drag-to-reorder state), and the guard every handler's statements run under.

#include "lists/DocumentListHandlers.h"
#include "lists/ListItems.h"
#include "shell/ProcedureGuard.h"

#include <QCursor>
#include <QPersistentModelIndex>
#include <optional>

namespace tessolvane::lists {

// The guard of one of the main window's handlers: its failures are reported as the window's.
inline ProcedureGuard guardFor(Interaction& interaction, const char* procedure)
{
    return ProcedureGuard(interaction, procedureLocation(QStringLiteral("Pelagrin"), QStringLiteral("Form1"),
                                                         QString::fromLatin1(procedure)));
}

struct DocumentListHandlers::State {
    explicit State(const ListControls& controls)
        : listView1(controls.listView1)
        , listView2(controls.listView2)
    {
    }

    ListItems listView1;
    ListItems listView2;

    // The pointer a press on ListView1 shows until the release: drag.ico from the program
    // folder, read once by install(); none when it is missing or unreadable.
    std::optional<QCursor> dragPointer;

    // A mouse button was pressed on ListView1 and not yet released.
    bool mouseIsDown = false;
    // The entry being dragged; invalid (none) once that entry has left the list.
    QPersistentModelIndex draggedItem;
    // The entry under the pointer during one mouse move.
    QPersistentModelIndex hoverItem;
};

} // namespace tessolvane::lists
