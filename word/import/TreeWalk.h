#pragma once
// A walk over an XML subtree in document order without recursion, so that deeply nested content
// cannot exhaust the stack.

#include <pugixml.hpp>

namespace word {

// Calls visit(node) for `root` and every node below it, parents before children. `visit` may
// change attributes and add children; it must not remove or move the node it is given (collect
// such nodes and remove them after the walk).
template <class Visit>
void forEachInDocumentOrder(pugi::xml_node root, Visit&& visit)
{
    for (pugi::xml_node node = root; node;) {
        visit(node);
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != root && !node.next_sibling())
            node = node.parent();
        node = (node && node != root) ? node.next_sibling() : pugi::xml_node();
    }
}

} // namespace word
