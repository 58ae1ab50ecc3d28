// Real conversions by LibreOffice through the engine: every format as a document inserted into a
// .docx master, every writable format as the master, and results written in other formats. The
// results are read back by python-docx and by LibreOffice. LibreOffice starts once for each
// batch: the tests keep to few batches.

#include "ConvertTestSupport.h"
#include "WordTestSupport.h"

#include "convert/LibreOfficeConverter.h"
#include "word/package/FormatSniffer.h"
#include "word/WordError.h"
#include "word/Launchers.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace word;
using converttest::entriesOf;
using converttest::formatsFixture;
namespace fs = std::filesystem;

class EndToEndTest : public ::testing::Test {
protected:
    EndToEndTest()
        : launcher(clipboard)
    {
        fs::create_directories(temporaryRoot());
        convert::LibreOfficeSettings settings;
        settings.temporaryRoot = temporaryRoot();
        // Counts LibreOffice's starts, then hands over to it.
        settings.program = scratch.file("soffice-counting");
        converttest::writeScript(settings.program, "echo start >> '" + scratch.file("starts.log") + "'\nexec soffice \"$@\"\n");
        converter = std::make_shared<convert::LibreOfficeConverter>(settings);
        launcher.setConverter(converter);
    }

    std::string temporaryRoot() const { return scratch.file("tmp"); }
    std::size_t starts() const { return converttest::linesOf(scratch.file("starts.log")).size(); }

    std::string copyOf(const std::string& name)
    {
        const std::string copy = scratch.file(name);
        fs::copy_file(formatsFixture(name), copy);
        return copy;
    }

    // The command line's sequence: the master opened at its marker, the documents gathered into
    // a new document one by one, the gathered content pasted after the marker, the master saved.
    void insert(const std::string& master, const std::vector<std::string>& documents)
    {
        auto masterInstance = launcher.start();
        Document& opened = masterInstance->documents().Open(master);
        masterInstance->selection().find().setText("[[INSERT]]");
        ASSERT_TRUE(masterInstance->selection().find().Execute()) << master;
        masterInstance->selection().MoveRight(UnitCharacter, 1);
        {
            auto gathering = launcher.start();
            Document& gathered = gathering->documents().Add();
            for (const std::string& document : documents) {
                auto reader = launcher.start();
                Document& source = reader->documents().Open(document);
                EXPECT_EQ(source.fullName(), document);
                source.range()->Copy();
                reader->Quit();
                gathering->selection().PasteAndFormat(0);
            }
            gathered.range()->Copy();
            gathering->Quit();
        }
        masterInstance->selection().PasteAndFormat(0);
        opened.Save();
        masterInstance->Quit();
    }

    wordtest::ScratchFolder scratch;
    InMemoryClipboard clipboard;
    EngineLauncher launcher;
    std::shared_ptr<convert::LibreOfficeConverter> converter;
};

// Where `needle` is in `text`, npos when not; the test fails then.
std::size_t at(const std::string& text, const std::string& needle)
{
    const std::size_t where = text.find(needle);
    EXPECT_NE(where, std::string::npos) << "\"" << needle << "\" not in:\n" << text;
    return where;
}

TEST_F(EndToEndTest, EveryFormatAsADocumentInOneBatch)
{
    const std::string master = copyOf("master.docx");
    const std::vector<std::string> kinds = {"doc", "rtf", "odt", "fodt", "word2003", "html", "strict", "text"};
    const std::vector<std::string> files = {"doc_document.doc",      "rtf_document.rtf",   "odt_document.odt",
                                            "fodt_document.fodt",    "word2003_document.xml", "html_document.html",
                                            "strict_document.docx",  "text_document.txt"};
    std::vector<std::string> documents;
    for (const std::string& file : files)
        documents.push_back(formatsFixture(file));
    documents.push_back(formatsFixture("rtf_named.docx"));
    documents.push_back(formatsFixture("inserted.docx"));

    {
        PreparedRun run = launcher.prepare(master, documents);
        EXPECT_TRUE(run.failures().empty()) << run.failures().front().path << ": " << run.failures().front().reason;
        EXPECT_EQ(starts(), 1u);
        insert(master, documents);
        EXPECT_EQ(starts(), 1u); // every conversion came from the batch
    }
    EXPECT_TRUE(entriesOf(temporaryRoot()).empty());
    EXPECT_TRUE(converttest::livingProcessesOf(converter->lastProcessGroup()).empty());

    // python-docx: every document's text, in the list's order, between the master's texts.
    std::string body;
    for (const std::string& line : wordtest::blockLines(wordtest::readWithPythonDocx(master)))
        body += line + "\n";
    std::size_t previous = at(body, "Master before the marker [[INSERT]]");
    for (const std::string& kind : kinds) {
        const std::size_t where = at(body, "Text of the " + kind + " document.");
        EXPECT_GT(where, previous) << kind << " out of order";
        previous = where;
    }
    EXPECT_GT(at(body, "Text of the rtf named docx document."), previous);
    EXPECT_GT(at(body, "P|Normal|Second line\twith a tab."), at(body, "Text of the text document."));
    EXPECT_GT(at(body, "master after the marker."), at(body, "Inserted paragraph from a docx."));
    EXPECT_NE(body.find("T|1x2|cell one;cell two"), std::string::npos) << body; // a table converted from a .doc

    // LibreOffice reads the result too.
    const std::string text = wordtest::textWithLibreOffice(master, scratch);
    for (const std::string& kind : kinds)
        at(text, "Text of the " + kind + " document.");
}

TEST_F(EndToEndTest, AConvertedDocumentKeepsItsPictureWhenConvertedOnTheSpot)
{
    // Not prepared: converted when opened, and its converted file removed at once; the picture
    // must still be there when the master is saved.
    const std::string master = copyOf("master.docx");
    insert(master, {formatsFixture("doc_document.doc")});
    EXPECT_EQ(starts(), 1u);
    EXPECT_TRUE(entriesOf(temporaryRoot()).empty());
    bool picture = false;
    for (const std::string& entry : wordtest::readZipWithPython(master))
        picture = picture || (entry.rfind("word/media/", 0) == 0 && entry.find("|0") == std::string::npos);
    EXPECT_TRUE(picture) << ::testing::PrintToString(wordtest::readZipWithPython(master));
    EXPECT_NE(wordtest::textWithLibreOffice(master, scratch).find("Text of the doc document."), std::string::npos);
}

struct MasterCase {
    const char* file;
    DocumentFormat format;
};

TEST_F(EndToEndTest, EveryWritableFormatAsTheMasterIsWrittenBackInIt)
{
    const std::vector<MasterCase> masters = {
        {"doc_master.doc", DocumentFormat::LegacyWord},           {"dot_master.dot", DocumentFormat::LegacyWordTemplate},
        {"rtf_master.rtf", DocumentFormat::Rtf},                  {"odt_master.odt", DocumentFormat::OpenDocumentText},
        {"ott_master.ott", DocumentFormat::OpenDocumentTextTemplate}, {"fodt_master.fodt", DocumentFormat::FlatOpenDocumentText},
        {"word2003_master.xml", DocumentFormat::Word2003Xml},
    };
    std::vector<std::string> paths;
    for (const MasterCase& m : masters)
        paths.push_back(copyOf(m.file));
    PreparedRun run = launcher.prepare("", paths); // converted together, as documents of one list
    EXPECT_TRUE(run.failures().empty());
    for (std::size_t i = 0; i < masters.size(); ++i) {
        SCOPED_TRACE(masters[i].file);
        insert(paths[i], {formatsFixture("inserted.docx")});
        EXPECT_EQ(recognizeFile(paths[i]).format, masters[i].format);
    }
    EXPECT_EQ(starts(), 1 + masters.size()); // one batch, then one start for each save
    run.finish();
    EXPECT_TRUE(entriesOf(temporaryRoot()).empty());

    const std::vector<std::string> texts = converttest::textsWithLibreOffice(paths, scratch.path().string());
    for (std::size_t i = 0; i < masters.size(); ++i) {
        SCOPED_TRACE(masters[i].file);
        const std::size_t before = at(texts[i], "Master before the marker [[INSERT]]");
        const std::size_t inserted = at(texts[i], "Inserted paragraph from a docx.");
        const std::size_t after = at(texts[i], "master after the marker.");
        EXPECT_LT(before, inserted);
        EXPECT_LT(inserted, after);
        at(texts[i], "inserted cell");
    }
}

TEST_F(EndToEndTest, TheResultCanBeWrittenInTheFormatOfAnOutputName)
{
    auto instance = launcher.start();
    Document& master = instance->documents().Open(formatsFixture("master.docx"));
    std::vector<std::string> outputs;
    for (const char* name : {"result.pdf", "result.odt", "result.doc", "result.rtf"}) {
        const std::string output = scratch.file(name);
        master.SaveAs(output, *saveFormatForPath(output));
        outputs.push_back(output);
    }
    instance->Quit();
    EXPECT_EQ(wordtest::readFile(outputs[0]).rfind("%PDF-", 0), 0u);
    EXPECT_EQ(recognizeFile(outputs[1]).format, DocumentFormat::OpenDocumentText);
    EXPECT_EQ(recognizeFile(outputs[2]).format, DocumentFormat::LegacyWord);
    EXPECT_EQ(recognizeFile(outputs[3]).format, DocumentFormat::Rtf);
    const std::vector<std::string> texts =
        converttest::textsWithLibreOffice({outputs[1], outputs[2], outputs[3]}, scratch.path().string());
    for (const std::string& text : texts)
        at(text, "Opening paragraph of the master.");
    EXPECT_TRUE(entriesOf(temporaryRoot()).empty());
}

TEST_F(EndToEndTest, BadInputsAreEachOneMessageAndTheGoodOnesInTheBatchStillConvert)
{
    const std::string master = copyOf("doc_master.doc");
    const std::string masterBefore = wordtest::readFile(master);
    const std::vector<std::string> documents = {formatsFixture("damaged.doc"), formatsFixture("protected.doc"),
                                                formatsFixture("encrypted_package.docx"), formatsFixture("picture.doc"),
                                                formatsFixture("rtf_document.rtf")};
    PreparedRun run = launcher.prepare(master, documents);
    std::vector<std::string> failed;
    for (const DocumentFailure& f : run.failures())
        failed.push_back(fs::path(f.path).filename().string() + ": " + f.reason);
    ASSERT_EQ(failed.size(), 4u) << ::testing::PrintToString(failed);
    EXPECT_NE(failed[0].find("damaged.doc: LibreOffice could not read it as a legacy Word document (.doc)"), std::string::npos)
        << failed[0];
    EXPECT_NE(failed[1].find("protected.doc: the document is protected by a password"), std::string::npos) << failed[1];
    EXPECT_NE(failed[2].find("encrypted_package.docx: the document is protected by a password"), std::string::npos) << failed[2];
    EXPECT_NE(failed[3].find("picture.doc: this is a PNG image"), std::string::npos) << failed[3];
    EXPECT_EQ(starts(), 1u);

    // The run goes on with what opens; the master changes only by its save.
    EXPECT_THROW(insert(master, {formatsFixture("damaged.doc")}), WordError);
    EXPECT_EQ(wordtest::readFile(master), masterBefore);
    insert(master, {formatsFixture("rtf_document.rtf")});
    EXPECT_EQ(starts(), 2u);
    run.finish();
    EXPECT_TRUE(entriesOf(temporaryRoot()).empty());
    EXPECT_TRUE(converttest::livingProcessesOf(converter->lastProcessGroup()).empty());
}

} // namespace
