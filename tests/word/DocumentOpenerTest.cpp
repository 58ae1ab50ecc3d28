// The engine's side of the formats it does not read itself: what it hands the converter and
// when, what it makes of the converter's answers, and saving a master back in its own format.
// The converter here is a stand-in that writes packages of its own; the real one has its tests
// in tests/convert.

#include "WordTestSupport.h"

#include "word/model/TextModel.h"
#include "word/package/Package.h"
#include "word/WordError.h"
#include "word/DocumentConverter.h"
#include "word/Launchers.h"
#include "word/testing/RecordingLauncher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

using namespace word;
using wordtest::formatsFixture;
namespace fs = std::filesystem;

std::string mainText(const Package& package)
{
    return text::bodyText(package.readXml(package.mainDocumentPart()).document_element().child("w:body"));
}

// "Converts" every input into a package holding "converted NAME [[INSERT]]", and a package into
// "FORMAT:" followed by its text. Records what it was asked.
class StandInConverter : public DocumentConverter {
public:
    explicit StandInConverter(const wordtest::ScratchFolder& scratch) : root_(scratch.path() / "converter") {}

    class Batch : public ConvertedBatch {
    public:
        Batch(fs::path folder, std::vector<ConversionResult> results, int& live)
            : folder_(std::move(folder)), results_(std::move(results)), live_(live)
        {
            ++live_;
        }
        ~Batch() override
        {
            fs::remove_all(folder_);
            --live_;
        }
        const std::vector<ConversionResult>& results() const override { return results_; }

    private:
        fs::path folder_;
        std::vector<ConversionResult> results_;
        int& live_;
    };

    std::unique_ptr<ConvertedBatch> toDocx(const std::vector<ConversionInput>& inputs) override
    {
        std::vector<std::string> paths;
        const fs::path folder = root_ / std::to_string(batches.size());
        fs::create_directories(folder);
        std::vector<ConversionResult> results;
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            paths.push_back(inputs[i].path);
            if (failing.count(inputs[i].path)) {
                results.push_back(ConversionResult{"", "the stand-in could not read it"});
                continue;
            }
            std::unique_ptr<Package> package = Package::createBlank();
            pugi::xml_node t = package->xml(package->mainDocumentPart()).select_node("//w:p").node().append_child("w:r").append_child("w:t");
            t.text().set(("converted " + fs::path(inputs[i].path).filename().string() + " [[INSERT]]").c_str());
            const std::string out = (folder / (std::to_string(i) + ".docx")).string();
            package->saveFile(out);
            results.push_back(ConversionResult{out, ""});
        }
        batches.push_back(paths);
        return std::make_unique<Batch>(folder, std::move(results), liveBatches);
    }

    std::string fromDocx(const std::string& packageBytes, SaveFormat format, const std::string& displayName) override
    {
        writes.push_back(usualExtension(format));
        if (!writeFailure.empty())
            throw WordError(WordError::Stage::Save, displayName, writeFailure);
        return usualExtension(format) + ":" + mainText(*Package::openBytes(packageBytes, "written"));
    }

    std::vector<std::vector<std::string>> batches;
    std::vector<std::string> writes;
    std::set<std::string> failing;
    std::string writeFailure;
    int liveBatches = 0;

private:
    fs::path root_;
};

class DocumentOpenerTest : public ::testing::Test {
protected:
    DocumentOpenerTest()
        : converter(std::make_shared<StandInConverter>(scratch))
        , launcher(clipboard)
    {
        launcher.setConverter(converter);
    }

    // The text of the document at `path` as the engine opens it.
    std::string openedText(const std::string& path)
    {
        auto instance = launcher.start();
        const std::string text = instance->documents().Open(path).range()->text();
        instance->Quit();
        return text;
    }

    // A copy of a fixture in the scratch folder, which the test may change.
    std::string copyOf(const std::string& name)
    {
        const std::string copy = scratch.file(name);
        fs::copy_file(formatsFixture(name), copy);
        return copy;
    }

    wordtest::ScratchFolder scratch;
    std::shared_ptr<StandInConverter> converter;
    InMemoryClipboard clipboard;
    EngineLauncher launcher;
};

TEST_F(DocumentOpenerTest, PrepareConvertsWhatNeedsItInOneBatchAndOpeningUsesIt)
{
    const std::string rtf = formatsFixture("rtf_document.rtf");
    const std::string doc = formatsFixture("doc_document.doc");
    const std::string odtMaster = formatsFixture("odt_master.odt");
    const std::vector<std::string> documents = {rtf, formatsFixture("inserted.docx"), doc, formatsFixture("text_document.txt"), rtf};
    RecordingLauncher recording(launcher);
    PreparedRun run = recording.prepare(odtMaster, documents);
    EXPECT_TRUE(run.failures().empty());
    ASSERT_EQ(converter->batches.size(), 1u);
    EXPECT_EQ(converter->batches[0], (std::vector<std::string>{odtMaster, rtf, doc})); // each file once
    EXPECT_EQ(recording.calls().front(), "prepare(" + odtMaster + ",5)");

    EXPECT_EQ(openedText(rtf), "converted rtf_document.rtf [[INSERT]]\r"); // opened twice, converted once
    EXPECT_EQ(openedText(doc), "converted doc_document.doc [[INSERT]]\r");
    EXPECT_NE(openedText(formatsFixture("text_document.txt")).find("Text of the text document."), std::string::npos);
    EXPECT_EQ(converter->batches.size(), 1u);

    auto instance = launcher.start();
    EXPECT_EQ(instance->documents().Open(odtMaster).fullName(), odtMaster); // named as the original
}

TEST_F(DocumentOpenerTest, TheRunsConversionsGoWhenItEnds)
{
    const std::string rtf = formatsFixture("rtf_document.rtf");
    {
        PreparedRun run = launcher.prepare("", {rtf});
        EXPECT_EQ(converter->liveBatches, 1);
    }
    EXPECT_EQ(converter->liveBatches, 0);
    openedText(rtf); // converted on the spot now, and dropped at once
    EXPECT_EQ(converter->batches.size(), 2u);
    EXPECT_EQ(converter->liveBatches, 0);
}

TEST_F(DocumentOpenerTest, AFileChangedSinceItWasPreparedIsConvertedAgain)
{
    const std::string rtf = copyOf("rtf_document.rtf");
    PreparedRun run = launcher.prepare("", {rtf});
    wordtest::writeFile(rtf, wordtest::readFile(rtf) + "\n");
    openedText(rtf);
    ASSERT_EQ(converter->batches.size(), 2u);
    EXPECT_EQ(converter->batches[1], std::vector<std::string>{rtf});
}

// What a document opens as, or the message it fails with.
std::string openedOrFailure(Launcher& launcher, const std::string& path)
{
    try {
        auto instance = launcher.start();
        return instance->documents().Open(path).range()->text();
    } catch (const WordError& error) {
        return std::string("failed: ") + error.what();
    }
}

TEST_F(DocumentOpenerTest, DocumentsReadAheadOpenAsTheyWouldOneByOne)
{
    const std::vector<std::string> documents = {
        formatsFixture("inserted.docx"), formatsFixture("rtf_document.rtf"), formatsFixture("text_document.txt"),
        scratch.file("missing.docx"), formatsFixture("inserted.docx"), formatsFixture("doc_document.doc")};
    InMemoryClipboard oneByOneClipboard;
    EngineLauncher oneByOne(oneByOneClipboard);
    oneByOne.setConverter(converter);

    launcher.readAhead(documents, 2);
    for (const std::string& document : documents)
        EXPECT_EQ(openedOrFailure(launcher, document), openedOrFailure(oneByOne, document)) << document;
}

TEST_F(DocumentOpenerTest, ADocumentOpenedOutOfTurnOpensAndTheOthersStillDo)
{
    const std::string first = formatsFixture("inserted.docx");
    const std::string second = formatsFixture("text_document.txt");
    const std::string expectedFirst = openedText(first);
    const std::string expectedSecond = openedText(second);

    launcher.readAhead({first, second}, 1);
    EXPECT_EQ(openedText(second), expectedSecond);
    EXPECT_EQ(openedText(first), expectedFirst);
    EXPECT_EQ(openedText(second), expectedSecond);
}

TEST_F(DocumentOpenerTest, ADocumentChangedAfterItWasReadAheadOpensAsItIsNow)
{
    const std::string document = copyOf("inserted.docx");
    const std::string replacement = formatsFixture("text_document.txt");
    const std::string expected = openedText(replacement);

    // Taking the first waits for its read; the second is usually read by then too.
    launcher.readAhead({document, document}, 1);
    openedText(document);
    wordtest::writeFile(document, wordtest::readFile(replacement));
    EXPECT_EQ(openedText(document), expected);
}

TEST_F(DocumentOpenerTest, FailuresAreToldBeforeTheRunInOrderTheMasterFirst)
{
    const std::string failing = formatsFixture("odt_document.odt");
    converter->failing.insert(failing);
    const std::string missing = scratch.file("gone.doc");
    PreparedRun run = launcher.prepare(formatsFixture("text_master.txt"),
                                       {formatsFixture("protected.doc"), formatsFixture("picture.doc"), failing, missing,
                                        formatsFixture("empty.doc"), formatsFixture("inserted.docx")});
    std::vector<std::string> paths;
    for (const DocumentFailure& f : run.failures())
        paths.push_back(fs::path(f.path).filename().string() + (f.master ? " (master)" : "") + ": " + f.reason);
    ASSERT_EQ(paths.size(), 6u) << ::testing::PrintToString(paths);
    EXPECT_NE(paths[0].find("text_master.txt (master): a plain text file cannot be the master"), std::string::npos) << paths[0];
    EXPECT_NE(paths[1].find("protected.doc: the document is protected by a password"), std::string::npos) << paths[1];
    EXPECT_NE(paths[2].find("picture.doc: this is a PNG image"), std::string::npos) << paths[2];
    EXPECT_NE(paths[3].find("odt_document.odt: the stand-in could not read it"), std::string::npos) << paths[3];
    EXPECT_NE(paths[4].find("gone.doc: the file does not exist"), std::string::npos) << paths[4];
    EXPECT_NE(paths[5].find("empty.doc: the file is empty"), std::string::npos) << paths[5];

    // Opening gives the same reason, naming the file, without converting again.
    try {
        openedText(failing);
        FAIL();
    } catch (const WordError& e) {
        EXPECT_EQ(e.item(), failing);
        EXPECT_EQ(e.reason(), "the stand-in could not read it");
    }
    EXPECT_EQ(converter->batches.size(), 1u);
}

// A long list is recognised on several threads, each taking its share of the files: what is
// told is the same as on one thread, in the list's order.
TEST_F(DocumentOpenerTest, ALongListRecognisedOnSeveralThreadsTellsTheSameFailuresInOrder)
{
    std::vector<std::string> documents;
    for (int i = 0; i < 120; ++i) {
        const std::string copy = scratch.file("doc-" + std::to_string(i) + ".docx");
        switch (i % 4) {
        case 0:
            fs::copy_file(formatsFixture("inserted.docx"), copy);
            break;
        case 1:
            break; // missing
        case 2:
            fs::copy_file(formatsFixture("picture.doc"), copy);
            break;
        default:
            fs::copy_file(formatsFixture("empty.doc"), copy);
            break;
        }
        documents.push_back(copy);
    }
    documents.push_back(documents.front()); // prepared once
    auto toldWith = [&](unsigned threads) {
        word::EngineLauncher prepared(clipboard);
        prepared.setPreparingThreads(threads);
        std::vector<std::string> told;
        const PreparedRun run = prepared.prepare("", documents);
        for (const DocumentFailure& f : run.failures())
            told.push_back(fs::path(f.path).filename().string() + ": " + f.reason);
        return told;
    };
    const std::vector<std::string> onOne = toldWith(1);
    ASSERT_EQ(onOne.size(), 90u);
    EXPECT_NE(onOne[0].find("doc-1.docx: the file does not exist"), std::string::npos) << onOne[0];
    EXPECT_NE(onOne[1].find("doc-2.docx: this is a PNG image"), std::string::npos) << onOne[1];
    EXPECT_NE(onOne[2].find("doc-3.docx: the file is empty"), std::string::npos) << onOne[2];
    EXPECT_EQ(toldWith(3), onOne);
}

TEST_F(DocumentOpenerTest, WithoutAConverterPackagesAndTextStillOpenAndTheRestSaysWhatToInstall)
{
    EngineLauncher bare(clipboard);
    auto instance = bare.start();
    EXPECT_NO_THROW(instance->documents().Open(formatsFixture("inserted.docx")));
    EXPECT_NO_THROW(instance->documents().Open(formatsFixture("text_document.txt")));
    const std::string doc = formatsFixture("doc_document.doc");
    try {
        instance->documents().Open(doc);
        FAIL();
    } catch (const WordError& e) {
        EXPECT_EQ(e.item(), doc);
        EXPECT_NE(e.reason().find("legacy Word document (.doc)"), std::string::npos) << e.what();
        EXPECT_NE(e.reason().find("apt install libreoffice-writer-nogui"), std::string::npos) << e.what();
    }
    PreparedRun run = bare.prepare("", {doc, formatsFixture("inserted.docx")});
    ASSERT_EQ(run.failures().size(), 1u);
    EXPECT_NE(run.failures()[0].reason.find("libreoffice-writer-nogui"), std::string::npos);
}

// Opens a master, pastes a document after its marker, saves it: the window's last steps.
void insertIntoMaster(Launcher& launcher, const std::string& master, const std::string& document)
{
    auto reader = launcher.start();
    reader->documents().Open(document).range()->Copy();
    reader->Quit();
    auto instance = launcher.start();
    Document& opened = instance->documents().Open(master);
    instance->selection().find().setText("[[INSERT]]");
    ASSERT_TRUE(instance->selection().find().Execute());
    instance->selection().MoveRight(UnitCharacter, 1);
    instance->selection().PasteAndFormat(0);
    opened.Save();
    instance->Quit();
}

struct MasterCase {
    const char* name;
    const char* file;
    const char* writtenAs;
};

void PrintTo(const MasterCase& c, std::ostream* out)
{
    *out << c.name;
}

class WriteBackTest : public DocumentOpenerTest, public ::testing::WithParamInterface<MasterCase> {};

TEST_P(WriteBackTest, MasterIsWrittenBackInItsOwnFormat)
{
    const std::string master = copyOf(GetParam().file);
    insertIntoMaster(launcher, master, formatsFixture("inserted.docx"));
    EXPECT_EQ(converter->writes, std::vector<std::string>{GetParam().writtenAs});
    const std::string written = wordtest::readFile(master);
    EXPECT_EQ(written.rfind(std::string(GetParam().writtenAs) + ":converted ", 0), 0u) << written;
    EXPECT_NE(written.find("Inserted paragraph from a docx."), std::string::npos) << written;
}

INSTANTIATE_TEST_SUITE_P(Formats, WriteBackTest,
                         ::testing::Values(MasterCase{"legacy_word", "doc_master.doc", "doc"},
                                           MasterCase{"legacy_word_template", "dot_master.dot", "dot"},
                                           MasterCase{"rtf", "rtf_master.rtf", "rtf"},
                                           MasterCase{"opendocument", "odt_master.odt", "odt"},
                                           MasterCase{"opendocument_template", "ott_master.ott", "ott"},
                                           MasterCase{"flat_opendocument", "fodt_master.fodt", "fodt"},
                                           MasterCase{"word_2003_xml", "word2003_master.xml", "xml"}),
                         [](const ::testing::TestParamInfo<MasterCase>& info) { return std::string(info.param.name); });

class RefusedMasterTest : public DocumentOpenerTest, public ::testing::WithParamInterface<MasterCase> {};

TEST_P(RefusedMasterTest, SavingIsRefusedAndTheFileUnchanged)
{
    const std::string master = copyOf(GetParam().file);
    const std::string before = wordtest::readFile(master);
    try {
        insertIntoMaster(launcher, master, formatsFixture("inserted.docx"));
        FAIL();
    } catch (const WordError& e) {
        EXPECT_EQ(e.operation(), "save");
        EXPECT_EQ(e.item(), master);
        EXPECT_NE(e.reason().find(GetParam().writtenAs), std::string::npos) << e.what();
    }
    EXPECT_EQ(wordtest::readFile(master), before);
    EXPECT_TRUE(converter->writes.empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, RefusedMasterTest,
                         ::testing::Values(MasterCase{"plain_text", "text_master.txt", "plain text file cannot be the master"},
                                           MasterCase{"web_page", "html_master.html", "web page cannot be the master"},
                                           MasterCase{"strict", "strict_master.docx", "Strict"}),
                         [](const ::testing::TestParamInfo<MasterCase>& info) { return std::string(info.param.name); });

TEST_F(DocumentOpenerTest, MasterIsUnchangedWhenTheConverterCannotWriteIt)
{
    const std::string master = copyOf("doc_master.doc");
    const std::string before = wordtest::readFile(master);
    converter->writeFailure = "the stand-in failed";
    try {
        insertIntoMaster(launcher, master, formatsFixture("inserted.docx"));
        FAIL();
    } catch (const WordError& e) {
        EXPECT_EQ(e.item(), master);
        EXPECT_EQ(e.reason(), "the stand-in failed");
    }
    EXPECT_EQ(wordtest::readFile(master), before);
}

TEST_F(DocumentOpenerTest, SaveAsWritesTheFormatAskedForAndAPackageWithoutOne)
{
    auto instance = launcher.start();
    Document& master = instance->documents().Open(formatsFixture("master.docx"));
    const std::string scratchPackage = scratch.file("temp.doc");
    master.SaveAs(scratchPackage); // the window's scratch document: a package, whatever its name
    EXPECT_TRUE(converter->writes.empty());
    EXPECT_EQ(wordtest::readFile(scratchPackage).substr(0, 2), "PK");

    const std::string pdf = scratch.file("result.pdf");
    master.SaveAs(pdf, *saveFormatForPath(pdf));
    EXPECT_EQ(converter->writes, std::vector<std::string>{"pdf"});
    EXPECT_EQ(wordtest::readFile(pdf).rfind("pdf:", 0), 0u);
    EXPECT_EQ(master.fullName(), pdf);
    instance->Quit();
}

TEST(SaveFormat, ChosenByTheExtensionWithoutRegardToCase)
{
    EXPECT_EQ(saveFormatForPath("a/b.DOCX"), SaveFormat::Docx);
    EXPECT_EQ(saveFormatForPath("b.dotm"), SaveFormat::Docx);
    EXPECT_EQ(saveFormatForPath("b.Doc"), SaveFormat::Doc);
    EXPECT_EQ(saveFormatForPath("b.rtf"), SaveFormat::Rtf);
    EXPECT_EQ(saveFormatForPath("b.odt"), SaveFormat::Odt);
    EXPECT_EQ(saveFormatForPath("b.pdf"), SaveFormat::Pdf);
    EXPECT_EQ(saveFormatForPath("b.txt"), std::nullopt);
    EXPECT_EQ(saveFormatForPath("folder.doc/b"), std::nullopt);
}

} // namespace
