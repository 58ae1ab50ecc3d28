#include "word/surface/EngineDocument.h"

#include "word/import/Namespaces.h"
#include "word/model/ParagraphEditing.h"
#include "word/model/Sections.h"
#include "word/model/TextModel.h"
#include "word/model/TextSearch.h"
#include "word/model/Utf8.h"
#include "word/package/WellFormedXml.h"
#include "word/WordError.h"

#include <cstring>

namespace word {

namespace {

// How pasted content is named in warnings and errors, wherever it was copied from.
constexpr const char* kClipboardName = "clipboard content";

constexpr const char* kPageBreakRun = R"(<w:r><w:br w:type="page"/></w:r>)";

// A body of plain paragraphs for text pasted from elsewhere.
void buildTextBlocks(pugi::xml_node body, const std::string& text)
{
    std::string line;
    auto flush = [&] {
        pugi::xml_node run = body.append_child("w:p").append_child("w:r");
        pugi::xml_node t = run.append_child("w:t");
        t.append_attribute("xml:space") = "preserve";
        t.text().set(line.c_str());
        line.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            flush();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        flush();
}

// Content gathered by an insertion run carries the marks of the documents gathered into it: what
// is said of it as a whole concerns all of them.
constexpr const char* kGatheredName = "the inserted documents";

bool isGathering(const Package& source)
{
    const std::string declaration = std::string("xmlns:") + ns::GatheringPrefix;
    return std::strcmp(source.readXml(source.mainDocumentPart()).document_element().attribute(declaration.c_str()).value(),
                       ns::Gathering) == 0;
}

// True when a body holds nothing to see: no block at all (python-docx's default template has
// none), or empty paragraphs only (a new document has one). Stops at the first block that shows.
bool holdsNothing(pugi::xml_node body)
{
    for (pugi::xml_node block : body.children()) {
        if (block.type() != pugi::node_element || std::strcmp(block.name(), "w:sectPr") == 0)
            continue;
        if (!text::isParagraph(block) || !edit::isBare(block))
            return false;
    }
    return true;
}

bool holdsNothing(const Package& source)
{
    return holdsNothing(source.readXml(source.mainDocumentPart()).document_element().child("w:body"));
}

} // namespace

class EngineDocument::RangeImpl : public Range {
public:
    explicit RangeImpl(EngineDocument& document) : document_(document) {}
    void Copy() override { document_.copyToClipboard(); }
    std::string text() const override { return document_.text(); }

private:
    EngineDocument& document_;
};

class EngineDocument::PageSetupImpl : public PageSetup {
public:
    explicit PageSetupImpl(EngineDocument& document) : document_(document) {}
    void setOrientation(Orientation orientation) override { document_.setOrientation(orientation); }
    Orientation orientation() const override { return document_.orientation(); }

private:
    EngineDocument& document_;
};

EngineDocument::EngineDocument(std::unique_ptr<Package> package, std::string path, std::string name, Clipboard& clipboard)
    : package_(std::move(package))
    , path_(std::move(path))
    , name_(std::move(name))
    , clipboard_(clipboard)
    , pageSetup_(std::make_unique<PageSetupImpl>(*this))
{
    start_.paragraph = text::firstParagraph(body());
    end_ = start_;
}

EngineDocument::EngineDocument(SavedDocumentShelf::Document kept, std::string path, std::string name, Clipboard& clipboard)
    : package_(std::move(kept.package))
    , path_(std::move(path))
    , name_(std::move(name))
    , clipboard_(clipboard)
    , pageSetup_(std::make_unique<PageSetupImpl>(*this))
    , importer_(std::move(kept.importer))
    , saveOptions_(kept.saveOptions)
    , scratch_(true)
    , written_(kept.written)
    , changedSinceSave_(false)
    , saveInMemory_(kept.aheadOfFile)
    , kindsAtEnd_(kept.kindsAtEnd)
{
    read_ = written_;
    start_.paragraph = text::firstParagraph(body());
    end_ = start_;
}

EngineDocument::~EngineDocument() = default;

std::optional<SavedDocumentShelf::Document> EngineDocument::releaseToShelf()
{
    if (!package_ || !written_ || changedSinceSave_ || !savedHere_ || onClipboard_ || package_.use_count() != 1)
        return std::nullopt;
    closed_ = true;
    SavedDocumentShelf::Document document;
    document.package = std::move(package_);
    document.importer = std::move(importer_);
    document.written = *written_;
    document.aheadOfFile = saveInMemory_;
    document.saveOptions = saveOptions_;
    document.kindsAtEnd = kindsAtEnd_;
    written_.reset();
    saveInMemory_ = false;
    return document;
}

void EngineDocument::writePendingSave()
{
    // Changes made after the save were never saved: the file keeps what it holds.
    if (!saveInMemory_ || changedSinceSave_ || !package_ || !written_)
        return;
    saveInMemory_ = false;
    const std::optional<FileIdentity> now = FileIdentity::of(path_);
    if (!now || !(*now == *written_))
        return; // removed or replaced by somebody else: theirs stays
    package_->saveFile(path_, saveOptions());
    recordSave();
}

bool EngineDocument::keepSaveInMemory(const std::string& path)
{
    if (!scratch_ || !written_ || path != path_)
        return false;
    const std::optional<FileIdentity> now = FileIdentity::of(path);
    if (!now || !(*now == *written_))
        return false;
    saveInMemory_ = true;
    changedSinceSave_ = false;
    savedHere_ = true;
    return true;
}

void EngineDocument::releaseContent()
{
    closed_ = true;
    saveInMemory_ = false;
    start_ = end_ = paste::Point{};
    pointSection_ = {};
    importer_.reset(); // it refers to the package
    package_.reset();
}

void EngineDocument::recordSave()
{
    read_ = FileIdentity::of(path_);
    written_ = scratch_ ? read_ : std::nullopt;
    saveInMemory_ = false;
    changedSinceSave_ = false;
    savedHere_ = true;
}

pugi::xml_node EngineDocument::body() const
{
    return package_->readXml(package_->mainDocumentPart()).document_element().child("w:body");
}

void EngineDocument::beforeChange()
{
    changedSinceSave_ = true;
    if (!onClipboard_)
        return;
    onClipboard_ = false;
    clipboard_.releasePackage(*package_);
}

pugi::xml_node EngineDocument::editableBody()
{
    beforeChange();
    return package_->xml(package_->mainDocumentPart()).document_element().child("w:body");
}

SaveOptions EngineDocument::saveOptions() const
{
    SaveOptions options = saveOptions_;
    if (opener_)
        options.threads = opener_->saveThreads();
    return options;
}

void EngineDocument::requireOpen(const char* call) const
{
    if (closed_)
        throw WordError(WordError::Stage::Call, call, name_, "the document is closed");
}

std::unique_ptr<Range> EngineDocument::range()
{
    requireOpen("Range");
    return std::make_unique<RangeImpl>(*this);
}

PageSetup& EngineDocument::pageSetup()
{
    requireOpen("PageSetup");
    return *pageSetup_;
}

void EngineDocument::setFormat(DocumentFormat format, std::shared_ptr<DocumentOpener> opener)
{
    opener_ = std::move(opener);
    saveRefusal_.clear();
    saveFormat_ = writeBackFormat(format, &saveRefusal_);
}

void EngineDocument::Save()
{
    requireOpen("Save");
    if (path_.empty())
        throw WordError(WordError::Stage::Save, name_, "the document has never been saved; it needs a file name (SaveAs)");
    if (!saveFormat_)
        throw WordError(WordError::Stage::Save, path_, saveRefusal_ + "; the file was not changed");
    SaveOptions options = saveOptions();
    options.unchangedSince = read_;
    if (*saveFormat_ == SaveFormat::Docx) {
        if (keepSaveInMemory(path_))
            return;
        package_->saveFile(path_, options);
        recordSave();
        return;
    }
    opener_->save(*package_, path_, *saveFormat_, options);
    read_ = FileIdentity::of(path_);
    written_.reset(); // the file holds another format: never taken back as this package
    saveInMemory_ = false;
    changedSinceSave_ = false;
}

void EngineDocument::SaveAs(const std::string& path)
{
    SaveAs(path, SaveFormat::Docx);
}

void EngineDocument::SaveAs(const std::string& path, SaveFormat format)
{
    requireOpen("SaveAs");
    if (format == SaveFormat::Docx && keepSaveInMemory(path)) {
        saveFormat_ = format;
        return;
    }
    // The file left behind gets what was saved to it.
    if (path != path_)
        writePendingSave();
    if (format == SaveFormat::Docx)
        package_->saveFile(path, saveOptions());
    else
        opener_->save(*package_, path, format, saveOptions());
    path_ = path;
    const auto slash = path.rfind('/');
    name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    saveFormat_ = format;
    if (format == SaveFormat::Docx) {
        recordSave();
    } else {
        read_ = FileIdentity::of(path_);
        written_.reset();
        saveInMemory_ = false;
        changedSinceSave_ = false;
    }
}

void EngineDocument::Close()
{
    requireOpen("Close");
    closed_ = true;
    if (onClose_)
        onClose_(*this);
}

std::string EngineDocument::fullName() const
{
    return path_.empty() ? name_ : path_;
}

std::string EngineDocument::text() const
{
    requireOpen("Range.Text");
    return text::bodyText(body());
}

void EngineDocument::copyToClipboard()
{
    requireOpen("Range.Copy");
    clipboard_.setPackage(package_);
    onClipboard_ = clipboard_.keepsPackages();
}

void EngineDocument::setOrientation(Orientation orientation)
{
    requireOpen("PageSetup.Orientation");
    if (orientation != Orientation::Portrait && orientation != Orientation::Landscape)
        throw WordError(WordError::Stage::Edit, "PageSetup.Orientation", name_,
                        "the orientation must be 0 (portrait) or 1 (landscape), not "
                            + std::to_string(static_cast<int>(orientation)));
    pointSection_ = {};
    pugi::xml_node b = editableBody();
    if (!sections::finalOf(b))
        b.append_child("w:sectPr");
    for (pugi::xml_node sectPr : sections::all(b))
        sections::setOrientation(sectPr, orientation == Orientation::Landscape);
}

Orientation EngineDocument::orientation() const
{
    requireOpen("PageSetup.Orientation");
    return sections::isLandscape(sections::finalOf(body())) ? Orientation::Landscape : Orientation::Portrait;
}

void EngineDocument::ensureParagraphAtEnd(pugi::xml_node b)
{
    pugi::xml_node last = b.last_child();
    while (last && (last.type() != pugi::node_element || std::strcmp(last.name(), "w:sectPr") == 0))
        last = last.previous_sibling();
    if (last && text::isParagraph(last))
        return;
    if (pugi::xml_node final = sections::finalOf(b))
        b.insert_child_before("w:p", final);
    else
        b.append_child("w:p");
    if (!start_.paragraph) {
        start_ = paste::Point{text::firstParagraph(b), 0};
        end_ = start_;
    }
}

void EngineDocument::collapseSelection()
{
    start_ = end_;
}

bool EngineDocument::find(const std::string& needle)
{
    requireOpen("Find.Execute");
    const paste::Point from = end_; // after a match, the search goes on behind it
    if (!from.paragraph)
        return false;
    const auto match = search::findFrom(body(), from.paragraph, from.offset, needle);
    if (!match)
        return false;
    appending_ = false;
    pointSection_ = {};
    start_ = paste::Point{match->paragraph, match->start};
    end_ = paste::Point{match->paragraph, match->end};
    return true;
}

void EngineDocument::moveRight(int unit, int count)
{
    requireOpen("MoveRight");
    if (unit != UnitCharacter)
        throw WordError(WordError::Stage::Edit, "MoveRight", name_, "only the unit 1 (character) is supported, not " + std::to_string(unit));
    if (!end_.paragraph)
        return;
    appending_ = false;
    pointSection_ = {};
    for (int i = 0; i < count; ++i) {
        if (start_.paragraph != end_.paragraph || start_.offset != end_.offset) {
            collapseSelection();
            continue;
        }
        if (end_.offset < text::length(end_.paragraph)) {
            ++end_.offset;
        } else if (pugi::xml_node next = text::nextParagraph(end_.paragraph, body())) {
            end_ = paste::Point{next, 0};
        }
        start_ = end_;
    }
}

void EngineDocument::endKey(int unit, std::optional<int> extend)
{
    requireOpen("EndKey");
    if (unit != UnitStory)
        throw WordError(WordError::Stage::Edit, "EndKey", name_, "only the unit 6 (the whole document) is supported, not " + std::to_string(unit));
    if (extend && *extend != 0)
        throw WordError(WordError::Stage::Edit, "EndKey", name_, "extending the selection (Extend 1) is not supported");
    pointSection_ = {};
    pugi::xml_node b = body();
    pugi::xml_node last = b.last_child();
    while (last && (last.type() != pugi::node_element || std::strcmp(last.name(), "w:sectPr") == 0))
        last = last.previous_sibling();
    if (!last || !text::isParagraph(last)) {
        b = editableBody();
        ensureParagraphAtEnd(b);
        last = text::lastParagraph(b);
    }
    end_ = paste::Point{last, text::length(last)};
    start_ = end_;
    appending_ = true;
}

// The selection never leaves one paragraph: Find never matches across a paragraph mark, and every
// other call leaves an insertion point.
void EngineDocument::deleteSelection()
{
    for (std::size_t i = start_.offset; i < end_.offset; ++i)
        edit::deleteCharacter(start_.paragraph, start_.offset);
    end_ = start_;
}

void EngineDocument::insertBreak(int type)
{
    requireOpen("InsertBreak");
    if (type != BreakPage)
        throw WordError(WordError::Stage::Edit, "InsertBreak", name_, "only the break type 7 (page break) is supported, not " + std::to_string(type));
    pointSection_ = {};
    pugi::xml_node b = editableBody();
    ensureParagraphAtEnd(b);
    deleteSelection();
    // A page break ends a page: with nothing on it yet, or right after another page break (content
    // that added nothing came between), it would make an empty page.
    if (holdsNothing(b) || (start_.offset > 0 && text::characters(start_.paragraph)[start_.offset - 1] == text::PageBreak))
        return;
    pugi::xml_document run;
    run.load_string(kPageBreakRun);
    edit::insertRun(start_.paragraph, start_.offset, run.first_child());
    ++start_.offset;
    end_ = start_;
}

void EngineDocument::typeBackspace()
{
    requireOpen("TypeBackspace");
    pointSection_ = {};
    pugi::xml_node b = editableBody();
    ensureParagraphAtEnd(b);
    if (start_.paragraph != end_.paragraph || start_.offset != end_.offset) {
        deleteSelection();
        return;
    }
    if (start_.offset > 0) {
        edit::deleteCharacter(start_.paragraph, start_.offset - 1);
        --start_.offset;
        end_ = start_;
        return;
    }
    pugi::xml_node previous = text::previousElement(start_.paragraph);
    appending_ = false;
    if (previous && text::isParagraph(previous)) {
        const std::size_t joinAt = text::length(previous);
        edit::joinParagraphs(previous, start_.paragraph);
        start_ = paste::Point{previous, joinAt};
        end_ = start_;
    }
}

void EngineDocument::paste(const char* call)
{
    requireOpen(call);
    // Pasting a document into itself: it takes its own package back from the clipboard first,
    // and what is pasted is then read from the bytes copied.
    beforeChange();
    std::shared_ptr<const Package> source = clipboard_.pastesOnce() ? clipboard_.takePackage() : clipboard_.package();
    // Taken off the clipboard and held by nobody else: read for the last time.
    const bool lastReader = clipboard_.pastesOnce() && source && source.use_count() == 1;
    std::optional<ClipboardContent> content;
    if (!source) {
        content = clipboard_.content();
        if (!content || (!content->fragmentPackage && content->plainText.empty()))
            throw WordError(WordError::Stage::Paste, call, "clipboard", "the clipboard holds nothing to paste");
        if (content->fragmentPackage)
            source = Package::openBytes(content->fragmentPackage,
                                        content->sourceName.empty() ? kClipboardName : content->sourceName);
    }

    pugi::xml_node b = editableBody();
    ensureParagraphAtEnd(b);
    deleteSelection();
    pugi::xml_node topLevel = start_.paragraph;
    while (topLevel && topLevel.parent() != b)
        topLevel = topLevel.parent();
    const bool inContainer = topLevel != start_.paragraph;
    if (source && holdsNothing(*source)) {
        // A document with nothing in its body adds nothing: no paragraph, no section, no warning.
        warnings_.clear();
        end_ = start_;
        return;
    }
    if (source) {
        if (adoptsStyleSheet_ && !importer_)
            adoptStyleSheet(*source);
        adoptsStyleSheet_ = false;
        if (!importer_)
            importer_ = std::make_unique<FragmentImporter>(*package_);
        FragmentImporter::Options options;
        options.emptySource = lastReader;
        // A paste-once clipboard serves a batch that saves the result once, at the end.
        options.partsStayInFiles = clipboard_.pastesOnce();
        options.dropSections = inContainer;
        if (inContainer)
            options.landingSection = sections::governing(topLevel, b);
        const std::string sourceName = isGathering(*source) ? kGatheredName : source->displayName();
        ImportedBody imported = importer_->importInto(b.parent(), *source, sourceName, options);
        warnings_ = imported.warnings;
        start_ = paste::splice(b, start_, imported.body(), imported.sectionProperties(), appending_, pointSection_,
                               sectionParts());
        // Appended whole: its last section is now the body's, marked with where it came from.
        if (appending_ && pointSection_ && pointSection_ == sections::finalOf(b)) {
            ns::declareGathering(b.parent());
            pointSection_.remove_attribute(kSectionSourceAttribute);
            pointSection_.append_attribute(kSectionSourceAttribute) = sourceName.c_str();
        }
    } else {
        adoptsStyleSheet_ = false;
        pugi::xml_document blocks;
        buildTextBlocks(blocks.append_child("w:body"), content->plainText);
        warnings_.clear();
        start_ = paste::splice(b, start_, blocks.first_child(), {}, appending_, pointSection_, sectionParts());
    }
    end_ = start_;
}

paste::SectionParts EngineDocument::sectionParts()
{
    paste::SectionParts parts;
    pugi::xml_node root = package_->xml(package_->mainDocumentPart()).document_element();
    const ns::NamespaceMap names(root);
    parts.idAttribute = names.qualify(ns::R, "id");
    if (names.uriOf("r").empty() && parts.idAttribute == "r:id") {
        root.append_attribute("xmlns:r") = ns::R; // a document that names no other part declares none
        parts.idAttribute = ns::NamespaceMap(root).qualify(ns::R, "id");
    }
    parts.emptyPart = [this](bool footer) { return emptyHeaderFooter(footer); };
    parts.kindsAtEnd = &kindsAtEnd_;
    return parts;
}

// Reuses an empty part of the package (one made by an earlier paste, even before the document was
// saved and opened again), so that the same pastes give the same package however they were made.
std::string EngineDocument::emptyHeaderFooter(bool footer)
{
    const std::string main = package_->mainDocumentPart();
    std::string& known = emptyParts_[footer ? 1 : 0];
    if (!known.empty() && package_->relationships(main).byId(known))
        return known;
    const char* type = footer ? reltype::Footer : reltype::Header;
    for (const Relationship* relationship : package_->relationships(main).ofType(type)) {
        if (relationship->external)
            continue;
        const std::string part = Package::resolveTarget(main, relationship->target);
        if (!package_->hasPart(part))
            continue;
        pugi::xml_node root;
        try {
            root = package_->readXml(part).document_element();
        } catch (const WordError&) {
            continue;
        }
        pugi::xml_node only = root.first_child();
        if (only && !only.next_sibling() && std::strcmp(only.name(), "w:p") == 0 && !only.first_child()
            && !only.first_attribute())
            return known = relationship->id;
    }
    const std::string part = package_->uniquePartName(footer ? "/word/footer.xml" : "/word/header.xml");
    pugi::xml_document& document = package_->addXmlPart(
        part, std::string("application/vnd.openxmlformats-officedocument.wordprocessingml.") + (footer ? "footer" : "header") + "+xml");
    pugi::xml_node declaration = document.prepend_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    declaration.append_attribute("standalone") = "yes";
    pugi::xml_node root = document.append_child(footer ? "w:ftr" : "w:hdr");
    root.append_attribute("xmlns:w") = ns::W;
    root.append_attribute("xmlns:r") = ns::R;
    root.append_child("w:p");
    return known = package_->relationships(main).add(type, Package::relativeTarget(main, part));
}

void EngineDocument::adoptStyleSheet(const Package& source)
{
    const std::string sourceMain = source.mainDocumentPart();
    const std::string main = package_->mainDocumentPart();
    // Styles refer to list definitions and theme fonts, so these travel together.
    for (const char* type : {reltype::Styles, reltype::Numbering, reltype::Theme, reltype::FontTable}) {
        const std::string sourcePart = source.relatedPart(sourceMain, type);
        if (sourcePart.empty() || source.hasRelationships(sourcePart))
            continue; // parts with parts of their own (embedded fonts) are left to the importer
        const std::string contentType = source.contentTypes().of(sourcePart);
        if (contentType.empty())
            continue; // without a type it cannot be written; the importer brings what the content needs
        std::string bytes;
        try {
            bytes = source.bytes(sourcePart);
        } catch (const WordError&) {
            continue; // a damaged part: the importer reports it, the blank document keeps its own
        }
        if (pugi::xml_document parsed; !parseWellFormed(parsed, bytes.data(), bytes.size()).empty())
            continue; // malformed XML would make every later paste into this document fail
        // Only a part that will be written gets a relationship.
        std::string part = package_->relatedPart(main, type);
        if (part.empty()) {
            part = package_->uniquePartName("/word/" + sourcePart.substr(sourcePart.rfind('/') + 1));
            package_->relationships(main).add(type, Package::relativeTarget(main, part));
        }
        package_->setBytes(part, std::move(bytes), contentType);
    }
}

std::string EngineDocument::selectedText() const
{
    requireOpen("Selection.Text");
    if (!start_.paragraph)
        return "";
    std::string out;
    const std::u32string chars = text::characters(start_.paragraph); // one paragraph: see deleteSelection
    for (std::size_t i = start_.offset; i < end_.offset && i < chars.size(); ++i) {
        if (chars[i] != text::ObjectCharacter)
            utf8::append(out, chars[i]);
    }
    return out;
}

} // namespace word
