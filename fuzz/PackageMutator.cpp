#include "PackageMutator.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

namespace fuzzing {

namespace {

constexpr std::size_t kMaxElements = 20000;

// Markup that the engine treats specially, as fragments to insert or names to give.
const char* const kFragments[] = {
    "<w:r><w:t>@@FUZZ_MARKER@@</w:t></w:r>",
    "<w:r><w:t xml:space=\"preserve\"> x </w:t></w:r>",
    "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>",
    "<w:r><w:instrText xml:space=\"preserve\"> REF bm \\h </w:instrText></w:r>",
    "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>",
    "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>",
    "<w:fldChar w:fldCharType=\"begin\"/>",
    "<w:fldChar w:fldCharType=\"end\"/>",
    "<w:fldSimple w:instr=\" PAGEREF bm \"><w:r><w:t>1</w:t></w:r></w:fldSimple>",
    "<w:bookmarkStart w:id=\"0\" w:name=\"bm\"/>",
    "<w:bookmarkEnd w:id=\"0\"/>",
    "<w:bookmarkStart w:id=\"9223372036854775807\" w:name=\"big\"/>",
    "<w:permStart w:id=\"1\" w:edGrp=\"everyone\"/>",
    "<w:permEnd w:id=\"1\"/>",
    "<w:proofErr w:type=\"spellStart\"/>",
    "<w:commentRangeStart w:id=\"0\"/>",
    "<w:commentRangeEnd w:id=\"0\"/>",
    "<w:r><w:commentReference w:id=\"0\"/></w:r>",
    "<w:r><w:footnoteReference w:id=\"1\"/></w:r>",
    "<w:r><w:endnoteReference w:id=\"1\"/></w:r>",
    "<w:r><w:br w:type=\"page\"/></w:r>",
    "<w:r><w:tab/></w:r>",
    "<w:hyperlink r:id=\"rId1\"><w:r><w:t>link</w:t></w:r></w:hyperlink>",
    "<w:hyperlink w:anchor=\"bm\"><w:r><w:t>go</w:t></w:r></w:hyperlink>",
    "<w:smartTag w:element=\"x\"><w:r><w:t>tag</w:t></w:r></w:smartTag>",
    "<w:customXml w:element=\"x\"><w:r><w:t>cx</w:t></w:r></w:customXml>",
    "<w:sdt><w:sdtPr><w:id w:val=\"5\"/></w:sdtPr><w:sdtContent><w:r><w:t>sdt</w:t></w:r></w:sdtContent></w:sdt>",
    "<w:ins w:id=\"3\" w:author=\"a\"><w:r><w:t>ins</w:t></w:r></w:ins>",
    "<w:del w:id=\"4\" w:author=\"a\"><w:r><w:delText>del</w:delText></w:r></w:del>",
    "<w:p><w:r><w:t>para</w:t></w:r></w:p>",
    "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr><w:r><w:t>item</w:t></w:r></w:p>",
    "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr></w:p>",
    "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"15840\" w:h=\"12240\" w:orient=\"landscape\"/></w:sectPr></w:pPr></w:p>",
    "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId1\"/><w:pgSz w:w=\"12240\" w:h=\"15840\"/></w:sectPr>",
    "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>",
    "<w:r><w:drawing><wp:inline><wp:docPr id=\"1\" name=\"p\"/><a:graphic><a:graphicData><pic:pic><pic:blipFill>"
    "<a:blip r:embed=\"rId1\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>",
    "<mc:AlternateContent><mc:Choice Requires=\"w14\"><w:r><w:t>c</w:t></w:r></mc:Choice>"
    "<mc:Fallback><w:r><w:t>f</w:t></w:r></mc:Fallback></mc:AlternateContent>",
    "<w:footnote w:id=\"1\"><w:p><w:r><w:t>note</w:t></w:r></w:p></w:footnote>",
    "<w:comment w:id=\"0\" w:author=\"a\"><w:p><w:r><w:t>c</w:t></w:r></w:p></w:comment>",
    "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>",
    "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"decimal\"/></w:lvl></w:abstractNum>",
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/><w:basedOn w:val=\"Normal\"/></w:style>",
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
    "Target=\"media/image1.png\"/>",
    "<Override PartName=\"/word/document.xml\" ContentType=\"application/xml\"/>",
    "<Default Extension=\"png\" ContentType=\"image/png\"/>",
};

const char* const kNames[] = {
    "w:p", "w:r", "w:t", "w:hyperlink", "w:smartTag", "w:customXml", "w:sdt", "w:sdtContent", "w:ins", "w:del",
    "w:fldSimple", "w:fldChar", "w:instrText", "w:bookmarkStart", "w:bookmarkEnd", "w:footnoteReference",
    "w:endnoteReference", "w:commentReference", "w:commentRangeStart", "w:tbl", "w:tr", "w:tc", "w:sectPr", "w:pPr",
    "w:rPr", "w:body", "w:br", "w:drawing", "mc:AlternateContent", "mc:Fallback", "w:headerReference", "w:numId",
};

const char* const kAttributes[] = {
    "w:id", "w:name", "r:id", "r:embed", "w:fldCharType", "w:val", "w:type", "w:instr", "w:anchor", "id",
    "w14:paraId", "w:numId", "w:abstractNumId", "w:styleId", "w:orient", "xml:space", "Target", "Id", "Type",
    "TargetMode", "PartName", "ContentType", "Extension", "mc:Ignorable",
};

const char* const kValues[] = {
    "", "0", "1", "-1", "2", "5", "2147483647", "2147483648", "4294967295", "9223372036854775807",
    "99999999999999999999", "abc", "rId1", "rId2", "rId99", "begin", "separate", "end", "default", "page",
    "landscape", "External", "../outside.xml", "/word/document.xml", "media/image1.png", "@@FUZZ_MARKER@@",
    "w14 w15 wp14", "preserve",
};

const char* const kNamespaces[][2] = {
    {"mc", "urn:other"},
    {"w14", "urn:other"},
    {"x", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
    {"mc", "http://schemas.openxmlformats.org/markup-compatibility/2006"},
    {"r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
    {"wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
};

const char* const kTexts[] = {"@@FUZZ_MARKER@@", "", " ", "x", "abcdef", "\xE2\x80\x8B", "a@@FUZZ_MARKER@@b"};

template <class T, std::size_t N>
const T& pick(const T (&items)[N], std::mt19937& random)
{
    return items[random() % N];
}

std::vector<pugi::xml_node> elementsOf(pugi::xml_node root)
{
    std::vector<pugi::xml_node> elements;
    for (pugi::xml_node node = root; node && elements.size() < kMaxElements;) {
        if (node.type() == pugi::node_element)
            elements.push_back(node);
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != root && !node.next_sibling())
            node = node.parent();
        node = node && node != root ? node.next_sibling() : pugi::xml_node();
    }
    return elements;
}

bool isInside(pugi::xml_node node, pugi::xml_node ancestor)
{
    for (; node; node = node.parent()) {
        if (node == ancestor)
            return true;
    }
    return false;
}

pugi::xml_node insertFragment(pugi::xml_node parent, std::mt19937& random)
{
    pugi::xml_document fragment;
    if (!fragment.load_string(pick(kFragments, random), pugi::parse_default | pugi::parse_fragment))
        return {};
    pugi::xml_node children[2] = {parent.first_child(), parent.last_child()};
    pugi::xml_node at = children[random() % 2];
    return at && random() % 2 ? parent.insert_copy_after(fragment.first_child(), at)
                              : parent.prepend_copy(fragment.first_child());
}

void editTree(pugi::xml_document& document, std::mt19937& random)
{
    const std::vector<pugi::xml_node> elements = elementsOf(document.document_element());
    if (elements.empty())
        return;
    pugi::xml_node element = elements[random() % elements.size()];
    pugi::xml_node other = elements[random() % elements.size()];
    const bool isRoot = element == document.document_element();
    switch (random() % 13) {
    case 0:
        if (!isRoot)
            element.parent().remove_child(element);
        break;
    case 1:
        if (!isRoot)
            element.parent().insert_copy_after(element, element);
        break;
    case 2: // moved under another element, first or last
        if (!isRoot && !isInside(other, element))
            random() % 2 ? other.append_move(element) : other.prepend_move(element);
        break;
    case 3: { // wrapped in a new element
        if (isRoot)
            break;
        pugi::xml_node wrapper = element.parent().insert_child_before(pick(kNames, random), element);
        wrapper.append_move(element);
        break;
    }
    case 4: // unwrapped: its children take its place
        if (!isRoot) {
            pugi::xml_node parent = element.parent();
            while (pugi::xml_node child = element.first_child())
                parent.insert_move_before(child, element);
            parent.remove_child(element);
        }
        break;
    case 5:
        if (!isRoot)
            element.set_name(pick(kNames, random));
        break;
    case 6:
    case 7:
        insertFragment(element, random);
        break;
    case 8: { // an attribute set to a telling value, or to another attribute's value
        pugi::xml_attribute attribute = element.first_attribute();
        for (unsigned skip = random() % 4; attribute && skip; --skip)
            attribute = attribute.next_attribute();
        if (!attribute || random() % 3 == 0) {
            const char* name = pick(kAttributes, random);
            attribute = element.attribute(name) ? element.attribute(name) : element.append_attribute(name);
        }
        if (other.first_attribute() && random() % 4 == 0)
            attribute.set_value(other.first_attribute().value());
        else
            attribute.set_value(pick(kValues, random));
        break;
    }
    case 9:
        if (pugi::xml_attribute attribute = element.first_attribute())
            element.remove_attribute(attribute);
        break;
    case 10:
        element.text().set(pick(kTexts, random));
        break;
    case 11: { // two elements trade places
        if (isRoot || other == document.document_element() || isInside(other, element) || isInside(element, other))
            break;
        pugi::xml_node marker = element.parent().insert_child_before(pugi::node_pcdata, element);
        other.parent().insert_move_before(element, other);
        marker.parent().insert_move_before(other, marker);
        marker.parent().remove_child(marker);
        break;
    }
    case 12: { // a prefix declared, or declared again with another meaning
        const auto& binding = pick(kNamespaces, random);
        pugi::xml_node target = random() % 2 ? document.document_element() : element;
        const std::string name = std::string("xmlns:") + binding[0];
        pugi::xml_attribute attribute = target.attribute(name.c_str());
        (attribute ? attribute : target.append_attribute(name.c_str())).set_value(binding[1]);
        break;
    }
    }
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, std::size_t size) override { out.append(static_cast<const char*>(data), size); }
};

bool isXmlName(const std::string& name)
{
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string extension = name.substr(dot + 1);
    return extension == "xml" || extension == "rels";
}

} // namespace

bool mutateXml(std::string& xml, std::mt19937& random)
{
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_declaration))
        return false;
    const unsigned edits = 1 + random() % 3;
    for (unsigned i = 0; i < edits; ++i)
        editTree(document, random);
    StringWriter writer;
    document.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    xml = std::move(writer.out);
    return true;
}

void mutatePackage(std::vector<ZipEntry>& entries, std::mt19937& random, const ByteMutator& mutateBytes)
{
    if (entries.empty())
        return;
    // The main part draws most edits; the others share the rest.
    std::size_t index = random() % entries.size();
    if (random() % 2) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].name == "word/document.xml")
                index = i;
        }
    }
    ZipEntry& entry = entries[index];
    switch (random() % 20) {
    case 0:
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
        return;
    case 1:
        entries.push_back({entry.name + (random() % 2 ? "" : ".xml"), entry.bytes});
        return;
    case 2: {
        static const char* const names[] = {"word/media/image1.png", "word/extra.xml", "word/header1.xml",
                                            "customXml/item1.xml", "word/media/x.unknownext", "word/footnotes.xml"};
        entry.name = pick(names, random);
        return;
    }
    case 3:
    case 4:
        break; // bytes
    default:
        if (isXmlName(entry.name) && mutateXml(entry.bytes, random))
            return;
        break;
    }
    const std::size_t maxSize = entry.bytes.size() * 2 + 64;
    std::string bytes = entry.bytes;
    bytes.resize(maxSize);
    bytes.resize(mutateBytes(reinterpret_cast<std::uint8_t*>(bytes.data()), entry.bytes.size(), maxSize));
    entry.bytes = std::move(bytes);
}

} // namespace fuzzing
