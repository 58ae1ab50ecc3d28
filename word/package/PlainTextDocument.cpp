#include "word/package/PlainTextDocument.h"

#include "word/package/PackageImpl.h"
#include "word/WordError.h"

namespace word {

namespace {

class ParagraphWriter {
public:
    ParagraphWriter(pugi::xml_node body, pugi::xml_node before) : body_(body), before_(before) {}

    void character(char c)
    {
        switch (c) {
        case '\t':
            endText();
            run().append_child("w:tab");
            break;
        case '\f':
            endText();
            run().append_child("w:br").append_attribute("w:type") = "page";
            break;
        case '\v':
            endText();
            run().append_child("w:br");
            break;
        default:
            text_ += c;
        }
    }

    void endParagraph()
    {
        endText();
        paragraph();
        paragraph_ = {};
        run_ = {};
    }

    bool paragraphOpen() const { return paragraph_ || !text_.empty(); }

private:
    pugi::xml_node paragraph()
    {
        if (!paragraph_)
            paragraph_ = body_.insert_child_before("w:p", before_);
        return paragraph_;
    }

    pugi::xml_node run()
    {
        if (!run_)
            run_ = paragraph().append_child("w:r");
        return run_;
    }

    void endText()
    {
        if (text_.empty())
            return;
        pugi::xml_node t = run().append_child("w:t");
        t.append_attribute("xml:space") = "preserve";
        t.text().set(text_.c_str());
        text_.clear();
    }

    pugi::xml_node body_;
    pugi::xml_node before_;
    pugi::xml_node paragraph_;
    pugi::xml_node run_;
    std::string text_;
};

} // namespace

std::unique_ptr<Package> packageFromPlainText(const DecodedText& text)
{
    std::unique_ptr<Package> package = Package::createBlank();
    pugi::xml_node body = package->xml(package->mainDocumentPart()).document_element().child("w:body");
    body.remove_child(body.child("w:p"));
    ParagraphWriter writer(body, body.child("w:sectPr"));
    const std::string& s = text.utf8;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' || s[i] == '\n') {
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            writer.endParagraph();
        } else {
            writer.character(s[i]);
        }
    }
    // A last line without its line end is a paragraph too; an empty text is one empty paragraph.
    if (writer.paragraphOpen() || !body.child("w:p"))
        writer.endParagraph();
    return package;
}

std::unique_ptr<Package> openPlainTextFile(const std::string& path)
{
    const std::string bytes = readWholeFile(path, OpenLimits{}.maxPartInflatedBytes);
    const std::optional<DecodedText> text = decodeText(bytes);
    if (!text)
        throw WordError(WordError::Stage::Open, path, "the file starts as plain text but holds binary data further on; it is not a document");
    std::unique_ptr<Package> package = packageFromPlainText(*text);
    package->setDisplayName(path);
    return package;
}

} // namespace word
