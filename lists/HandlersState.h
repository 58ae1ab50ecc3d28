#pragma once
// What the list handlers keep between events: the two lists and the drag-to-reorder state.

#include "DocumentListHandlers.h"
#include "ListItems.h"

#include <QPersistentModelIndex>

namespace tessolvane::lists {

struct DocumentListHandlers::State {
    explicit State(const ListControls& controls)
        : listView1(controls.listView1)
        , listView2(controls.listView2)
    {
    }

    ListItems listView1;
    ListItems listView2;

    // A mouse button was pressed on ListView1 and not yet released.
    bool mouseIsDown = false;
    // The entry being dragged; invalid (none) once that entry has left the list.
    QPersistentModelIndex draggedItem;
    // The entry under the pointer during one mouse move.
    QPersistentModelIndex hoverItem;
};

} // namespace tessolvane::lists
