#pragma once
// A walk over an XML subtree in document order without recursion, so that deeply nested content
// cannot exhaust the stack.

#include <pugixml.hpp>

#include <set>
#include <type_traits>
#include <vector>

namespace word {

// Calls visit(node) for `root` and every node below it, parents before children. `visit` may
// change attributes and add children; it must not remove or move the node it is given (collect
// such nodes and remove them after the walk). A `visit` that returns bool skips the children of
// the nodes it answers false for.
template <class Visit>
void forEachInDocumentOrder(pugi::xml_node root, Visit&& visit)
{
    // Each step asks pugixml as little as it can: every question is a call into the library.
    pugi::xml_node node = root;
    while (node) {
        bool descend = true;
        if constexpr (std::is_same_v<decltype(visit(node)), bool>)
            descend = visit(node);
        else
            visit(node);
        pugi::xml_node next = descend ? node.first_child() : pugi::xml_node();
        while (!next && node != root) {
            next = node.next_sibling();
            if (!next)
                node = node.parent();
        }
        node = next;
    }
}

// Removes the nodes collected by a walk, each once: a node collected twice, or inside another
// collected node, goes with the first removal and is not touched again (its memory is gone).
inline void removeCollected(const std::vector<pugi::xml_node>& nodes)
{
    const std::set<pugi::xml_node> collected(nodes.begin(), nodes.end());
    std::vector<pugi::xml_node> outermost;
    for (pugi::xml_node node : collected) {
        bool inside = false;
        for (pugi::xml_node up = node.parent(); up && !inside; up = up.parent())
            inside = collected.count(up) > 0;
        if (!inside && node.parent())
            outermost.push_back(node);
    }
    // Only now, when nothing is read any more, are the nodes freed.
    for (pugi::xml_node node : outermost)
        node.parent().remove_child(node);
}

} // namespace word
