#include "word/model/ParagraphEditing.h"

#include "word/model/TextModel.h"
#include "word/model/Utf8.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace word::edit {

namespace {

constexpr std::size_t kNoCut = static_cast<std::size_t>(-1);

bool named(pugi::xml_node node, const char* name)
{
    return std::strcmp(node.name(), name) == 0;
}

bool endsWith(const char* text, const char* suffix)
{
    const std::size_t a = std::strlen(text);
    const std::size_t b = std::strlen(suffix);
    return a >= b && std::strcmp(text + a - b, suffix) == 0;
}

bool isPropertyElement(pugi::xml_node node)
{
    return node.type() == pugi::node_element && endsWith(node.name(), "Pr");
}

bool isFieldEnd(pugi::xml_node node)
{
    return named(node, "w:fldChar") && std::strcmp(node.attribute("w:fldCharType").value(), "end") == 0;
}

// Zero-width marks that close something opened before them.
bool isClosingMark(pugi::xml_node node)
{
    if (node.type() != pugi::node_element)
        return false;
    if (std::strncmp(node.name(), "w:", 2) == 0 && endsWith(node.name(), "End"))
        return true;
    if (isFieldEnd(node) || named(node, "w:commentReference"))
        return true;
    if (named(node, "w:r")) {
        bool any = false;
        for (pugi::xml_node c : node.children()) {
            if (c.type() != pugi::node_element || named(c, "w:rPr"))
                continue;
            if (!isFieldEnd(c) && !named(c, "w:commentReference"))
                return false;
            any = true;
        }
        return any;
    }
    return false;
}

void setText(pugi::xml_node t, const std::string& value)
{
    t.text().set(value.c_str());
    if (!value.empty() && (value.front() == ' ' || value.back() == ' ') && !t.attribute("xml:space"))
        t.append_attribute("xml:space") = "preserve";
}

bool hasContent(pugi::xml_node container)
{
    for (pugi::xml_node c : container.children()) {
        if (c.type() == pugi::node_element && !isPropertyElement(c))
            return true;
    }
    return false;
}

// Removes inline containers left without content. A simple field stays even when empty: it is
// still a field, with its instruction.
void removeEmptyContainers(pugi::xml_node node)
{
    for (pugi::xml_node child = node.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        if (text::isInlineContainer(child) && !named(child, "w:fldSimple")) {
            removeEmptyContainers(child);
            if (!hasContent(child))
                node.remove_child(child);
        }
        child = next;
    }
}

// A copy of `node` without its content: name, attributes and property element.
pugi::xml_node appendShell(pugi::xml_node destination, pugi::xml_node node)
{
    pugi::xml_node shell = destination.append_child(node.name());
    for (pugi::xml_attribute a : node.attributes()) {
        if (std::strcmp(a.name(), "w14:paraId") != 0 && std::strcmp(a.name(), "w14:textId") != 0)
            shell.append_attribute(a.name()) = a.value();
    }
    pugi::xml_node first = node.first_child();
    while (first && first.type() != pugi::node_element)
        first = first.next_sibling();
    if (first && isPropertyElement(first)) {
        pugi::xml_node properties = shell.append_copy(first);
        if (named(node, "w:sdt"))
            properties.remove_child("w:id"); // a content control's id must stay unique
    }
    return shell;
}

// Moves everything after `last` (a descendant of `paragraph`) into `target`, rebuilding the
// containers on the way so that content keeps its formatting. With `textCut` set, `last` is a
// w:t whose text from that code point on moves too.
void moveAfter(pugi::xml_node paragraph, pugi::xml_node target, pugi::xml_node last, std::size_t textCut)
{
    std::vector<pugi::xml_node> path; // last, its parent, ..., the child of `paragraph`
    pugi::xml_node n = last;
    for (; n && n != paragraph; n = n.parent())
        path.push_back(n);
    if (path.empty() || !n)
        throw std::logic_error("a paragraph was to be split at a point outside it");
    std::vector<pugi::xml_node> destination(path.size() + 1);
    destination[path.size()] = target;
    for (std::size_t i = path.size() - 1; i >= 1; --i)
        destination[i] = appendShell(destination[i + 1], path[i]);

    if (textCut != kNoCut) {
        const std::u32string text = utf8::decode(last.text().get());
        pugi::xml_node tail = destination[1].append_child("w:t");
        setText(tail, utf8::encode(std::u32string_view(text).substr(textCut)));
        setText(last, utf8::encode(std::u32string_view(text).substr(0, textCut)));
    }
    for (std::size_t i = 0; i < path.size(); ++i) {
        for (pugi::xml_node s = path[i].next_sibling(); s;) {
            pugi::xml_node next = s.next_sibling();
            destination[i + 1].append_move(s);
            s = next;
        }
    }
}

// The run that ends a complex field still open right after `last`, or null: a point inside a
// field's result moves behind the field, which must not be cut in two.
pugi::xml_node endOfOpenField(pugi::xml_node paragraph, pugi::xml_node last)
{
    struct Walker : pugi::xml_tree_walker {
        pugi::xml_node last;
        int depth = 0;
        int depthAtPoint = -1;
        pugi::xml_node end;
        bool for_each(pugi::xml_node& node) override
        {
            if (depthAtPoint < 0 && node == last) {
                depthAtPoint = depth;
                return depth > 0;
            }
            if (!named(node, "w:fldChar"))
                return true;
            const char* type = node.attribute("w:fldCharType").value();
            if (std::strcmp(type, "begin") == 0) {
                ++depth;
            } else if (std::strcmp(type, "end") == 0 && depth > 0) {
                --depth;
                if (depthAtPoint > 0 && depth == 0) {
                    // The run that holds the field's end, or the end itself where it stands
                    // outside a run (directly in the paragraph, in a hyperlink, ...).
                    end = named(node.parent(), "w:r") ? node.parent() : node;
                    return false;
                }
            }
            return true;
        }
    } walker;
    walker.last = last;
    paragraph.traverse(walker);
    return walker.end;
}

pugi::xml_node firstContentChild(pugi::xml_node paragraph)
{
    for (pugi::xml_node c = paragraph.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && !named(c, "w:pPr"))
            return c;
    }
    return {};
}

} // namespace

pugi::xml_node splitParagraph(pugi::xml_node paragraph, std::size_t offset)
{
    const std::vector<text::Atom> atoms = text::atoms(paragraph);
    pugi::xml_node after = paragraph.parent().insert_child_after("w:p", paragraph);
    for (pugi::xml_attribute a : paragraph.attributes()) {
        if (std::strcmp(a.name(), "w14:paraId") != 0 && std::strcmp(a.name(), "w14:textId") != 0)
            after.append_attribute(a.name()) = a.value();
    }
    if (pugi::xml_node properties = paragraph.child("w:pPr")) {
        after.append_copy(properties);
        properties.remove_child("w:sectPr");
    }

    pugi::xml_node last;
    std::size_t textCut = kNoCut;
    if (offset > 0 && offset <= atoms.size()) {
        const text::Atom& atom = atoms[offset - 1];
        last = atom.node;
        if (named(last, "w:t")) {
            const std::size_t size = utf8::decode(last.text().get()).size();
            if (atom.offset + 1 < size)
                textCut = atom.offset + 1;
        }
    } else {
        for (pugi::xml_node c = firstContentChild(paragraph); c && isClosingMark(c); c = text::nextElement(c))
            last = c;
    }
    if (last) {
        // Fields are never cut: a point inside one moves behind it.
        for (pugi::xml_node n = last.parent(); n && n != paragraph; n = n.parent()) {
            if (named(n, "w:fldSimple")) {
                last = n;
                textCut = kNoCut;
            }
        }
        if (pugi::xml_node end = endOfOpenField(paragraph, last)) {
            last = end;
            textCut = kNoCut;
        }
    }
    if (last && textCut == kNoCut) {
        for (;;) {
            pugi::xml_node next = text::nextElement(last);
            if (next && isClosingMark(next)) {
                last = next;
                continue;
            }
            if (!next && last.parent() != paragraph && named(last.parent(), "w:r")) {
                last = last.parent();
                continue;
            }
            break;
        }
    }

    if (last) {
        moveAfter(paragraph, after, last, textCut);
    } else {
        for (pugi::xml_node c = paragraph.first_child(); c;) {
            pugi::xml_node next = c.next_sibling();
            if (!named(c, "w:pPr"))
                after.append_move(c);
            c = next;
        }
    }
    removeEmptyContainers(paragraph);
    removeEmptyContainers(after);
    return after;
}

bool isBare(pugi::xml_node paragraph)
{
    for (pugi::xml_node c : paragraph.children()) {
        if (c.type() != pugi::node_element || named(c, "w:pPr") || named(c, "w:proofErr"))
            continue;
        if (!named(c, "w:r"))
            return false;
        for (pugi::xml_node r : c.children()) {
            if (r.type() == pugi::node_element && !named(r, "w:rPr") && !named(r, "w:lastRenderedPageBreak"))
                return false;
        }
    }
    return true;
}

void deleteCharacter(pugi::xml_node paragraph, std::size_t offset)
{
    const std::optional<text::Atom> found = text::atomAt(paragraph, offset);
    if (!found)
        return;
    const text::Atom& atom = *found;
    if (named(atom.node, "w:t")) {
        std::u32string text = utf8::decode(atom.node.text().get());
        text.erase(atom.offset, 1);
        if (text.empty())
            atom.node.parent().remove_child(atom.node);
        else
            setText(atom.node, utf8::encode(text));
    } else {
        atom.node.parent().remove_child(atom.node);
    }
    removeEmptyContainers(paragraph);
}

pugi::xml_node insertRun(pugi::xml_node paragraph, std::size_t offset, pugi::xml_node run)
{
    // The character before `offset`, or the last one when `offset` is beyond the end.
    std::optional<text::Atom> before;
    if (offset > 0) {
        before = text::atomAt(paragraph, offset - 1);
        if (!before)
            before = text::lastAtom(paragraph);
    }
    if (!before) {
        if (pugi::xml_node properties = paragraph.child("w:pPr"))
            return paragraph.insert_copy_after(run, properties);
        return paragraph.prepend_copy(run);
    }
    const text::Atom& atom = *before;
    pugi::xml_node owner = atom.node.parent();
    if (!named(owner, "w:r"))
        return atom.node.parent().insert_copy_after(run, atom.node);

    // Cut the run after the character: its remaining content moves into a run of its own.
    std::size_t textCut = kNoCut;
    if (named(atom.node, "w:t") && atom.offset + 1 < utf8::decode(atom.node.text().get()).size())
        textCut = atom.offset + 1;
    pugi::xml_node tail = owner.parent().insert_child_after("w:r", owner);
    if (pugi::xml_node properties = owner.child("w:rPr"))
        tail.append_copy(properties);
    if (textCut != kNoCut) {
        const std::u32string text = utf8::decode(atom.node.text().get());
        setText(tail.append_child("w:t"), utf8::encode(std::u32string_view(text).substr(textCut)));
        setText(atom.node, utf8::encode(std::u32string_view(text).substr(0, textCut)));
    }
    for (pugi::xml_node s = atom.node.next_sibling(); s;) {
        pugi::xml_node next = s.next_sibling();
        tail.append_move(s);
        s = next;
    }
    if (!hasContent(tail))
        owner.parent().remove_child(tail);

    pugi::xml_node inserted = owner.parent().insert_copy_after(run, owner);
    if (!inserted.child("w:rPr")) {
        if (pugi::xml_node properties = owner.child("w:rPr"))
            inserted.prepend_copy(properties);
    }
    return inserted;
}

void joinParagraphs(pugi::xml_node previous, pugi::xml_node paragraph)
{
    pugi::xml_node section = sectionPropertiesOf(paragraph);
    setSectionProperties(previous, section);
    for (pugi::xml_node c = paragraph.first_child(); c;) {
        pugi::xml_node next = c.next_sibling();
        if (!named(c, "w:pPr"))
            previous.append_move(c);
        c = next;
    }
    paragraph.parent().remove_child(paragraph);
}

pugi::xml_node sectionPropertiesOf(pugi::xml_node paragraph)
{
    return paragraph.child("w:pPr").child("w:sectPr");
}

void setSectionProperties(pugi::xml_node paragraph, pugi::xml_node sectPr)
{
    pugi::xml_node properties = paragraph.child("w:pPr");
    if (!properties && !sectPr)
        return;
    if (!properties)
        properties = paragraph.prepend_child("w:pPr");
    properties.remove_child("w:sectPr");
    if (!sectPr)
        return;
    if (pugi::xml_node change = properties.child("w:pPrChange"))
        properties.insert_copy_before(sectPr, change);
    else
        properties.append_copy(sectPr);
}

} // namespace word::edit
