// How sections join when documents are gathered and pasted after a marker, call for call as the
// window's run makes them: the master's pages keep their setup, start type, headers, footers and
// numbering; each document keeps its sections and takes the chosen orientation in its last one;
// breaks make exactly one new page. Small packages written part by part; the result is read as
// XML, section by section (the sections suite lays the same rules out with LibreOffice).

#include "WordTestSupport.h"
#include "import_PackageBuilder.h"

#include "word/Launchers.h"
#include "word/WordInstance.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

using namespace importtest;

namespace {

const std::string kA4 = "<w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" "
                        "w:left=\"1440\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/>";
const std::string kLetter = "<w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" "
                            "w:bottom=\"1440\" w:left=\"1440\" w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/>";

std::string p(const std::string& text, const std::string& sectPr = "")
{
    std::string escaped;
    for (char c : text)
        escaped += c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    const std::string properties = sectPr.empty() ? "" : "<w:pPr>" + sectPr + "</w:pPr>";
    return "<w:p>" + properties + "<w:r><w:t xml:space=\"preserve\">" + escaped + "</w:t></w:r></w:p>";
}

std::string sect(const std::string& content)
{
    return "<w:sectPr>" + content + "</w:sectPr>";
}

// Header and footer references "H:TEXT" (default header), "Hf:TEXT" (first page), "F:TEXT"
// (default footer), each to a part of its own that holds TEXT.
struct Document {
    std::string body;
    std::vector<std::string> parts; // "H:TEXT" ...
};

std::string reference(const std::string& entry, int number)
{
    const bool footer = entry[0] == 'F';
    const std::string type = entry[1] == 'f' ? "first" : "default";
    return std::string("<w:") + (footer ? "footer" : "header") + "Reference w:type=\"" + type + "\" r:id=\"rIdHF"
         + std::to_string(number) + "\"/>";
}

// A body whose "{refs}" stands for the references of `parts`, in order.
PackageBuilder build(const Document& document)
{
    PackageBuilder builder;
    std::string body = document.body;
    int number = 0;
    for (const std::string& entry : document.parts) {
        ++number;
        const bool footer = entry[0] == 'F';
        const std::string text = entry.substr(entry.find(':') + 1);
        const std::string root = footer ? "w:ftr" : "w:hdr";
        builder.related("rIdHF" + std::to_string(number),
                        std::string("http://schemas.openxmlformats.org/officeDocument/2006/relationships/")
                            + (footer ? "footer" : "header"),
                        "/word/" + std::string(footer ? "footer" : "header") + std::to_string(number) + ".xml",
                        "<" + root + " " + declarations() + ">" + p(text) + "</" + root + ">",
                        std::string("application/vnd.openxmlformats-officedocument.wordprocessingml.")
                            + (footer ? "footer" : "header") + "+xml");
        const std::string placeholder = "{" + entry.substr(0, entry.find(':')) + std::to_string(number) + "}";
        body.replace(body.find(placeholder), placeholder.size(), reference(entry, number));
    }
    return builder.body(body);
}

// One section as the tests compare it: start type, orientation and size, each reference as the
// text of the part it names ("H=" for an empty part), then titlePg and a numbering start.
std::string summary(word::Package& package, pugi::xml_node sectPr)
{
    const char* type = sectPr.child("w:type").attribute("w:val").value();
    pugi::xml_node size = sectPr.child("w:pgSz");
    const bool landscape = std::string(size.attribute("w:orient").value()) == "landscape";
    std::string out = std::string(*type ? type : "nextPage") + " " + (landscape ? "L" : "P")
                    + size.attribute("w:w").value() + "x" + size.attribute("w:h").value();
    for (pugi::xml_node node : sectPr.children()) {
        const std::string name = node.name();
        if (name != "w:headerReference" && name != "w:footerReference")
            continue;
        const std::string kind = std::string(name == "w:headerReference" ? "H" : "F")
                               + (std::string(node.attribute("w:type").value()) == "first" ? "f" : "");
        const std::string part = targetOf(package, "/word/document.xml", node.attribute("r:id").value());
        std::string text;
        for (const std::string& t : values(package.readXml(part).document_element(), "//w:t"))
            text += t;
        out += " " + kind + "=" + text;
    }
    if (sectPr.child("w:titlePg"))
        out += " titlePg";
    if (pugi::xml_attribute start = sectPr.child("w:pgNumType").attribute("w:start"))
        out += std::string(" start=") + start.value();
    return out;
}

struct SectionCase {
    std::string name;
    Document master; // its marker is <<M>>
    std::vector<Document> documents;
    bool breaks;
    bool landscape;
    std::vector<std::string> sections; // the result's, in order
    std::string text;                  // the result's paragraphs, "|" after each, "<PB>" for a page break
};

void PrintTo(const SectionCase& c, std::ostream* out)
{
    *out << c.name;
}

class SectionJoining : public testing::TestWithParam<SectionCase> {
protected:
    word::InMemoryClipboard clipboard;
    word::EngineLauncher launcher{clipboard};
    wordtest::ScratchFolder scratch;

    std::string write(const Document& document, const std::string& name)
    {
        const std::string path = scratch.file(name);
        const std::string bytes = build(document).zip();
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path;
    }

    void copy(const std::string& path)
    {
        auto instance = launcher.start();
        word::Document& document = instance->documents().Open(path);
        document.range()->Copy();
        document.Close();
        instance->Quit();
    }

    // The window's run: each document gathered by a fresh instance, then pasted after the marker.
    void run(const SectionCase& c, const std::string& master)
    {
        const std::string temp = scratch.file("temp.doc");
        for (std::size_t i = 0; i < c.documents.size(); ++i) {
            copy(write(c.documents[i], "document" + std::to_string(i) + ".docx"));
            auto instance = launcher.start();
            if (i == 0) {
                instance->documents().Add();
                instance->selection().EndKey(word::UnitStory, 0);
                instance->activeDocument().pageSetup().setOrientation(c.landscape ? word::Orientation::Landscape : word::Orientation::Portrait);
            } else {
                instance->documents().Open(temp);
                instance->selection().EndKey(word::UnitStory, 0);
            }
            instance->selection().PasteAndFormat(0);
            if (c.breaks) {
                instance->selection().InsertBreak(word::BreakPage);
                if (i > 0 && i + 1 == c.documents.size()) {
                    instance->selection().EndKey(word::UnitStory);
                    instance->selection().TypeBackspace();
                }
            }
            instance->activeDocument().SaveAs(temp);
            instance->Quit();
        }
        copy(temp);
        auto instance = launcher.start();
        instance->documents().Open(master);
        instance->selection().find().setText("<<M>>");
        ASSERT_TRUE(instance->selection().find().Execute());
        instance->selection().MoveRight(word::UnitCharacter, 1);
        instance->selection().PasteAndFormat(0);
        instance->activeDocument().Save();
        instance->Quit();
    }
};

TEST_P(SectionJoining, SectionsAndTextAsTheRulesSay)
{
    const SectionCase& c = GetParam();
    const std::string master = write(c.master, "master.docx");
    run(c, master);

    std::unique_ptr<word::Package> result = word::Package::openFile(master);
    pugi::xml_node body = result->readXml("/word/document.xml").document_element().child("w:body");
    std::vector<std::string> sections;
    std::string text;
    for (pugi::xml_node block : body.children()) {
        if (std::string(block.name()) == "w:sectPr")
            sections.push_back(summary(*result, block));
        if (std::string(block.name()) != "w:p")
            continue;
        for (const pugi::xpath_node& found : block.select_nodes(".//w:t | .//w:br[@w:type='page']"))
            text += std::string(found.node().name()) == "w:t" ? found.node().text().get() : "<PB>";
        text += "|";
        if (pugi::xml_node sectPr = block.child("w:pPr").child("w:sectPr"))
            sections.push_back(summary(*result, sectPr));
    }
    EXPECT_EQ(sections, c.sections);
    EXPECT_EQ(text, c.text);
    EXPECT_TRUE(danglingReferences(*result).empty());
}

const Document kPlainA4{p("Doc text.") + sect(kA4), {}};

INSTANTIATE_TEST_SUITE_P(
    Sections, SectionJoining,
    testing::Values(
        SectionCase{"master_keeps_setup_headers_first_page_and_numbering_around_the_marker",
                    {p("Before <<M>> after.") + p("Closing.")
                         + sect("{H1}{Hf2}{F3}" + kA4 + "<w:pgNumType w:start=\"3\"/><w:titlePg/>"),
                     {"H:HDR-M", "Hf:HDR-M-FIRST", "F:FTR-M"}},
                    {kPlainA4},
                    false,
                    false,
                    {"nextPage P11906x16838 H=HDR-M Hf=HDR-M-FIRST F=FTR-M titlePg start=3",
                     "continuous P11906x16838 H= Hf= F=",
                     "continuous P11906x16838 H=HDR-M Hf=HDR-M-FIRST F=FTR-M"},
                    "Before <<M>>|Doc text.| after.|Closing.|"},
        SectionCase{"header_the_master_section_inherits_is_written_out_after_the_documents",
                    {p("First section.", sect("{H1}" + kA4)) + p("Before <<M>> after.") + sect(kA4), {"H:HDR-M1"}},
                    {{p("Doc text.") + sect("{H1}" + kA4), {"H:HDR-DOC"}}},
                    false,
                    false,
                    {"nextPage P11906x16838 H=HDR-M1", "nextPage P11906x16838", "continuous P11906x16838 H=HDR-DOC",
                     "continuous P11906x16838 H=HDR-M1"},
                    "First section.|Before <<M>>|Doc text.| after.|"},
        SectionCase{"marker_ending_a_section_leaves_no_empty_section_and_the_next_keeps_its_header",
                    {p("Before <<M>>", sect("{H1}" + kA4)) + p("Next section.") + sect(kA4), {"H:HDR-M1"}},
                    {{p("Doc text.") + sect("{H1}" + kA4), {"H:HDR-DOC"}}},
                    false,
                    false,
                    {"nextPage P11906x16838 H=HDR-M1", "continuous P11906x16838 H=HDR-DOC",
                     "nextPage P11906x16838 H=HDR-M1"},
                    "Before <<M>>|Doc text.|Next section.|"},
        SectionCase{"page_break_and_next_page_section_break_make_one_new_page",
                    {p("Before <<M>> after.") + sect(kA4), {}},
                    {kPlainA4, {p("Second.") + sect(kA4), {}}},
                    true,
                    false,
                    {"nextPage P11906x16838", "continuous P11906x16838", "nextPage P11906x16838",
                     "continuous P11906x16838"},
                    "Before <<M>>|Doc text.|Second.| after.|"},
        SectionCase{"one_document_with_a_page_break_puts_the_master_on_a_new_page",
                    {p("Before <<M>> after.") + sect(kA4), {}},
                    {kPlainA4},
                    true,
                    false,
                    {"nextPage P11906x16838", "continuous P11906x16838", "nextPage P11906x16838"},
                    "Before <<M>>|Doc text.| after.|"},
        SectionCase{"another_page_size_starts_a_new_page_without_page_breaks",
                    {p("Before <<M>> after.") + sect(kA4), {}},
                    {kPlainA4, {p("Letter.") + sect(kLetter), {}}},
                    false,
                    false,
                    {"nextPage P11906x16838", "continuous P11906x16838", "nextPage P12240x15840",
                     "nextPage P11906x16838"},
                    "Before <<M>>|Doc text.|Letter.| after.|"},
        SectionCase{"inner_sections_stay_and_the_last_one_takes_the_orientation_and_keeps_an_odd_page_start",
                    {p("Before <<M>> after.") + sect(kA4), {}},
                    {{p("One.", sect(kA4)) + p("Two.") + sect("<w:type w:val=\"oddPage\"/>" + kLetter), {}}},
                    false,
                    true,
                    {"nextPage P11906x16838", "continuous P11906x16838", "oddPage L15840x12240",
                     "nextPage P11906x16838"},
                    "Before <<M>>|One.|Two.| after.|"},
        SectionCase{"document_without_a_header_after_one_with_headers_shows_none",
                    {p("Before <<M>> after.") + sect(kA4), {}},
                    {{p("Has header.") + sect("{H1}{F2}" + kA4), {"H:HDR-ONE", "F:FTR-ONE"}}, kPlainA4},
                    false,
                    false,
                    {"nextPage P11906x16838", "continuous P11906x16838 H=HDR-ONE F=FTR-ONE",
                     "continuous P11906x16838 H= F=", "continuous P11906x16838 H= F="},
                    "Before <<M>>|Has header.|Doc text.| after.|"},
        SectionCase{"documents_with_nothing_in_them_add_nothing_not_even_a_page_break",
                    {p("Before <<M>> after.") + sect(kA4), {}},
                    {{sect(kLetter), {}}, {"<w:p><w:pPr><w:spacing w:after=\"0\"/></w:pPr></w:p>" + sect(kLetter), {}}},
                    true,
                    false,
                    {"nextPage P11906x16838"},
                    "Before <<M>> after.|"},
        SectionCase{"marker_at_the_end_of_the_body_makes_the_documents_last_section_the_final_one",
                    {p("Before <<M>>") + sect("{H1}" + kA4), {"H:HDR-M"}},
                    {{p("One.", sect(kA4)) + p("Two.") + sect("<w:type w:val=\"continuous\"/>" + kA4), {}}},
                    false,
                    false,
                    {"nextPage P11906x16838 H=HDR-M", "continuous P11906x16838 H=", "continuous P11906x16838"},
                    "Before <<M>>|One.|Two.|"}),
    [](const testing::TestParamInfo<SectionCase>& info) { return info.param.name; });

} // namespace
