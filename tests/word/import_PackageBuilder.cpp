#include "import_PackageBuilder.h"

#include <zip.h>

#include <cstring>
#include <stdexcept>
#include <utility>

namespace importtest {

namespace {

std::string relsNameOf(const std::string& source)
{
    if (source.empty() || source == "/")
        return "_rels/.rels";
    const auto slash = source.rfind('/');
    return source.substr(1, slash) + "_rels/" + source.substr(slash + 1) + ".rels";
}

std::string wrap(const char* root, const std::string& content)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><") + root + " "
        + declarations() + ">" + content + "</" + root + ">";
}

// `bodyContent` wrapped in <w:document><w:body>...</w:body></w:document>.
std::string documentXml(const std::string& bodyContent)
{
    return wrap("w:document", "<w:body>" + bodyContent + "</w:body>");
}

} // namespace

std::string declarations()
{
    return "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
           "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
           "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
           "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
           "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
           "xmlns:v=\"urn:schemas-microsoft-com:vml\" "
           "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
           "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
           "xmlns:w15=\"http://schemas.microsoft.com/office/word/2012/wordml\" "
           "xmlns:w16cid=\"http://schemas.microsoft.com/office/word/2016/wordml/cid\" "
           "mc:Ignorable=\"w14 w15 w16cid\"";
}

PackageBuilder::PackageBuilder()
{
    relationship("/", "rId1", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument",
                 "word/document.xml");
    body("<w:p/>");
}

PackageBuilder& PackageBuilder::body(const std::string& bodyContent)
{
    return part("/word/document.xml", documentXml(bodyContent),
                "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
}

PackageBuilder& PackageBuilder::part(const std::string& name, const std::string& bytes, const std::string& contentType)
{
    parts_[name] = {bytes, contentType};
    return *this;
}

PackageBuilder& PackageBuilder::related(const std::string& id, const std::string& type, const std::string& name,
                                        const std::string& bytes, const std::string& contentType)
{
    part(name, bytes, contentType);
    return relationship("/word/document.xml", id, type, name.substr(std::strlen("/word/")));
}

PackageBuilder& PackageBuilder::relationship(const std::string& source, const std::string& id,
                                             const std::string& type, const std::string& target, bool external)
{
    rels_[source].push_back({id, type, target, external});
    return *this;
}

PackageBuilder& PackageBuilder::styles(const std::string& stylesContent)
{
    return related("rIdStyles", type::Styles, "/word/styles.xml", wrap("w:styles", stylesContent), ct::Styles);
}

PackageBuilder& PackageBuilder::numbering(const std::string& numberingContent)
{
    return related("rIdNumbering", type::Numbering, "/word/numbering.xml", wrap("w:numbering", numberingContent),
                   ct::Numbering);
}

PackageBuilder& PackageBuilder::footnotes(const std::string& notesContent)
{
    return related("rIdFootnotes", type::Footnotes, "/word/footnotes.xml", wrap("w:footnotes", notesContent),
                   ct::Footnotes);
}

PackageBuilder& PackageBuilder::endnotes(const std::string& notesContent)
{
    return related("rIdEndnotes", type::Endnotes, "/word/endnotes.xml", wrap("w:endnotes", notesContent),
                   ct::Endnotes);
}

PackageBuilder& PackageBuilder::comments(const std::string& commentsContent)
{
    return related("rIdComments", type::Comments, "/word/comments.xml", wrap("w:comments", commentsContent),
                   ct::Comments);
}

PackageBuilder& PackageBuilder::image(const std::string& id, const std::string& name, const std::string& bytes)
{
    return related(id, type::Image, name, bytes, ct::Png);
}

std::string PackageBuilder::zip() const
{
    std::map<std::string, std::string> entries;
    std::string types = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package."
                        "relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    for (const auto& [name, content] : parts_) {
        entries[name.substr(1)] = content.bytes;
        if (!content.contentType.empty()) // "": a part the manifest does not name
            types += "<Override PartName=\"" + name + "\" ContentType=\"" + content.contentType + "\"/>";
    }
    entries["[Content_Types].xml"] = types + "</Types>";
    for (const auto& [source, rels] : rels_) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
        for (const Rel& rel : rels) {
            xml += "<Relationship Id=\"" + rel.id + "\" Type=\"" + rel.type + "\" Target=\"" + rel.target + "\""
                + (rel.external ? " TargetMode=\"External\"" : "") + "/>";
        }
        entries[relsNameOf(source)] = xml + "</Relationships>";
    }

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot make a test archive");
    for (const auto& [name, bytes] : entries) {
        zip_source_t* data = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8);
    }
    zip_close(archive);
    std::string result;
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    result.resize(static_cast<std::size_t>(zip_source_tell(buffer)));
    zip_source_seek(buffer, 0, SEEK_SET);
    zip_source_read(buffer, result.data(), result.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    return result;
}

std::unique_ptr<word::Package> PackageBuilder::open(const std::string& displayName) const
{
    return word::Package::openBytes(zip(), displayName);
}

std::unique_ptr<word::Package> roundTrip(const word::Package& package)
{
    return word::Package::openBytes(package.saveBytes(), "saved.docx");
}

pugi::xml_document parsePart(word::Package& package, const std::string& partName)
{
    pugi::xml_document document;
    const std::string bytes = package.bytes(partName);
    if (!document.load_buffer(bytes.data(), bytes.size()))
        throw std::runtime_error("not XML: " + partName);
    return document;
}

std::vector<std::string> danglingReferences(word::Package& package)
{
    std::vector<std::string> dangling;
    for (const std::string& part : package.partNames()) {
        const std::string type = package.contentTypes().of(part);
        const bool xml = type.size() >= 3 && type.compare(type.size() - 3, 3, "xml") == 0;
        if (!xml || part.find("/_rels/") != std::string::npos)
            continue;
        pugi::xml_document document = parsePart(package, part);
        for (pugi::xpath_node found : document.select_nodes("//@*")) {
            const std::string name = found.attribute().name();
            if (name.rfind("r:", 0) != 0)
                continue;
            const word::Relationship* rel = package.relationships(part).byId(found.attribute().value());
            if (!rel)
                dangling.push_back(part + ": " + found.attribute().value());
            else if (!rel->external && !package.hasPart(word::Package::resolveTarget(part, rel->target)))
                dangling.push_back(part + ": " + rel->id + " -> " + rel->target);
        }
    }
    return dangling;
}

std::vector<std::string> values(pugi::xml_node root, const char* xpath)
{
    std::vector<std::string> found;
    for (pugi::xpath_node node : root.select_nodes(xpath))
        found.push_back(node.attribute() ? node.attribute().value() : node.node().text().get());
    return found;
}

std::string targetOf(word::Package& package, const std::string& holder, const std::string& id)
{
    const word::Relationship* rel = package.relationships(holder).byId(id);
    if (!rel || rel->external)
        return "";
    return word::Package::resolveTarget(holder, rel->target);
}

std::string inlinePicture(int drawingId, const std::string& id)
{
    const std::string number = std::to_string(drawingId);
    return "<w:r><w:drawing><wp:inline><wp:extent cx=\"9525\" cy=\"9525\"/><wp:docPr id=\"" + number
        + "\" name=\"Picture " + number
        + "\"/><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
          "<pic:pic><pic:nvPicPr><pic:cNvPr id=\""
        + number + "\" name=\"p.png\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"" + id
        + "\"/></pic:blipFill><pic:spPr/></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
}

PackageBuilder masterBuilder()
{
    PackageBuilder master;
    master
        .body("<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/>"
              "</w:numPr></w:pPr><w:bookmarkStart w:id=\"0\" w:name=\"Target\"/><w:r><w:t>Master</w:t></w:r>"
              "<w:bookmarkEnd w:id=\"0\"/></w:p>"
              "<w:p w14:paraId=\"10000001\">"
            + inlinePicture(1, "rId7")
            + "<w:r><w:footnoteReference w:id=\"1\"/></w:r><w:r><w:footnoteReference w:id=\"5\"/></w:r>"
              "<w:commentRangeStart w:id=\"0\"/><w:r><w:t>marker</w:t></w:r><w:commentRangeEnd w:id=\"0\"/>"
              "<w:r><w:commentReference w:id=\"0\"/></w:r></w:p>"
              "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>")
        .styles("<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault></w:docDefaults>"
                "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
                "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
                "<w:basedOn w:val=\"Normal\"/></w:style>"
                "<w:style w:type=\"paragraph\" w:styleId=\"MyStyle\"><w:name w:val=\"Master Own\"/></w:style>")
        .numbering("<w:abstractNum w:abstractNumId=\"0\"><w:nsid w:val=\"11111111\"/><w:lvl w:ilvl=\"0\">"
                   "<w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl>"
                   "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>")
        .footnotes("<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>"
                   "<w:footnote w:type=\"continuationSeparator\" w:id=\"0\"><w:p><w:r><w:continuationSeparator/>"
                   "</w:r></w:p></w:footnote>"
                   "<w:footnote w:id=\"1\"><w:p><w:r><w:t>Master note one</w:t></w:r></w:p></w:footnote>"
                   "<w:footnote w:id=\"5\"><w:p><w:r><w:t>Master note five</w:t></w:r></w:p></w:footnote>")
        .comments("<w:comment w:id=\"0\" w:author=\"Master\"><w:p w14:paraId=\"10000002\"><w:r><w:t>Master "
                  "comment</w:t></w:r></w:p></w:comment>")
        .image("rId7", "/word/media/image1.png", "master-image");
    return master;
}

void spliceAtEnd(word::Package& master, const word::ImportedBody& imported)
{
    pugi::xml_node body = master.xml(master.mainDocumentPart()).document_element().child("w:body");
    pugi::xml_node section = body.child("w:sectPr");
    for (pugi::xml_node block : imported.body().children()) {
        if (section)
            body.insert_copy_before(block, section);
        else
            body.append_copy(block);
    }
}

SplicedImport importAndSplice(const PackageBuilder& master, const PackageBuilder& source, FinalSection finalSection)
{
    auto masterPackage = master.open();
    auto sourcePackage = source.open();
    word::ImportedBody imported = word::FragmentImporter(*masterPackage).import(*sourcePackage);
    spliceAtEnd(*masterPackage, imported);
    if (finalSection == FinalSection::Appended && imported.sectionProperties()) {
        masterPackage->xml(masterPackage->mainDocumentPart()).document_element().child("w:body").append_copy(
            imported.sectionProperties());
    }
    auto saved = roundTrip(*masterPackage);
    return {std::move(masterPackage), std::move(imported), std::move(saved)};
}

} // namespace importtest
