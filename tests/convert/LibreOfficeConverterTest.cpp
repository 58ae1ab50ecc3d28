// The LibreOffice converter on bad days: stand-ins (small scripts given as its program) that hang,
// crash or fail to read, a missing program, an unusable or full temporary folder, a profile
// folder it cannot write. After every call no process of it runs and no temporary file is left.

#include "ConvertTestSupport.h"
#include "WordTestSupport.h"

#include "convert/LibreOfficeConverter.h"
#include "word/WordError.h"
#include "word/Launchers.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

using namespace convert;
using converttest::entriesOf;
using converttest::formatsFixture;
using converttest::livingProcessesOf;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A stand-in that takes LibreOffice's arguments and answers as it does, one line per file, by
// what each file holds: HANG makes it hang, CRASH makes it crash, UNREADABLE makes it fail to
// read it; any other file is "converted" by copying it. Every start writes its process id to
// `log`.
std::string standInBody(const std::string& log)
{
    return "echo $$ >> '" + log + "'\n"
           "outdir=''\n"
           "while [ $# -gt 0 ]; do\n"
           "  case \"$1\" in\n"
           "    --outdir) outdir=\"$2\"; shift 2 ;;\n"
           "    --convert-to) shift 2 ;;\n"
           "    -*) shift ;;\n"
           "    *) break ;;\n"
           "  esac\n"
           "done\n"
           "for f in \"$@\"; do\n"
           "  if grep -q HANG \"$f\"; then sleep 300; fi\n"
           "  if grep -q CRASH \"$f\"; then kill -SEGV $$; fi\n"
           "  if grep -q UNREADABLE \"$f\"; then echo 'Error: source file could not be loaded'; continue; fi\n"
           "  stem=$(basename \"$f\"); stem=${stem%.*}\n"
           "  cp \"$f\" \"$outdir/$stem.docx\"\n"
           "  echo \"convert $f -> $outdir/$stem.docx using filter : MS Word 2007 XML\"\n"
           "done\n";
}

class ConverterTest : public ::testing::Test {
protected:
    ConverterTest()
    {
        fs::create_directories(temporaryRoot());
        settings.temporaryRoot = temporaryRoot();
        settings.quietLimit = 1s;
    }

    std::string temporaryRoot() const { return scratch.file("tmp"); }

    // A stand-in program with `body`; returns its path.
    std::string standIn(const std::string& body)
    {
        const std::string path = scratch.file("soffice-stand-in");
        converttest::writeScript(path, body);
        settings.program = path;
        return path;
    }

    std::vector<word::ConversionInput> inputsHolding(const std::vector<std::string>& contents)
    {
        std::vector<word::ConversionInput> inputs;
        for (std::size_t i = 0; i < contents.size(); ++i) {
            const std::string path = scratch.file("input" + std::to_string(i) + ".doc");
            wordtest::writeFile(path, contents[i]);
            inputs.push_back(word::ConversionInput{path, word::DocumentFormat::LegacyWord});
        }
        return inputs;
    }

    // Every start of the stand-in ended with everything it started.
    void expectNoProcessLeft()
    {
        for (const std::string& pid : converttest::linesOf(log()))
            EXPECT_TRUE(livingProcessesOf(std::stoi(pid)).empty()) << "group " << pid;
    }

    std::string log() const { return scratch.file("starts.log"); }

    wordtest::ScratchFolder scratch;
    LibreOfficeSettings settings;
};

TEST_F(ConverterTest, OneProcessForTheBatchAndAnotherOnlyAfterAFileThatHangsOrCrashes)
{
    standIn(standInBody(log()));
    const auto inputs = inputsHolding({"first", "HANG", "third", "CRASH", "UNREADABLE", "sixth"});
    LibreOfficeConverter converter(settings);
    {
        const std::unique_ptr<word::ConvertedBatch> batch = converter.toDocx(inputs);
        const auto& results = batch->results();
        ASSERT_EQ(results.size(), 6u);
        EXPECT_EQ(wordtest::readFile(results[0].docxPath), "first");
        EXPECT_NE(results[1].failure.find("did not finish converting it (a legacy Word document (.doc)) within 1 seconds"),
                  std::string::npos) << results[1].failure;
        EXPECT_EQ(wordtest::readFile(results[2].docxPath), "third");
        EXPECT_NE(results[3].failure.find("stopped unexpectedly (signal 11)"), std::string::npos) << results[3].failure;
        EXPECT_NE(results[4].failure.find("could not read it as a legacy Word document (.doc)"), std::string::npos)
            << results[4].failure;
        EXPECT_EQ(wordtest::readFile(results[5].docxPath), "sixth");
        for (std::size_t i : {1u, 3u, 4u})
            EXPECT_TRUE(results[i].docxPath.empty());
        EXPECT_EQ(entriesOf(temporaryRoot()).size(), 1u); // the outputs, while the batch lives
    }
    EXPECT_EQ(converttest::linesOf(log()).size(), 3u); // the batch, after the hang, after the crash
    expectNoProcessLeft();
    EXPECT_TRUE(entriesOf(temporaryRoot()).empty());
}

TEST_F(ConverterTest, FilesWithTheSameNameDoNotOverwriteEachOther)
{
    standIn(standInBody(log()));
    std::vector<word::ConversionInput> inputs;
    for (const auto& [folder, name, content] : {std::tuple{"a", "report.doc", "from a"}, std::tuple{"b", "report.doc", "from b"},
                                               std::tuple{"c", "report.rtf", "from c"}, std::tuple{"d", "-report.doc", "from d"}}) {
        fs::create_directories(scratch.path() / folder);
        const std::string path = (scratch.path() / folder / name).string();
        wordtest::writeFile(path, content);
        inputs.push_back(word::ConversionInput{path, word::DocumentFormat::LegacyWord});
    }
    LibreOfficeConverter converter(settings);
    const auto batch = converter.toDocx(inputs);
    const std::vector<std::string> expected = {"from a", "from b", "from c", "from d"};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(wordtest::readFile(batch->results()[i].docxPath), expected[i]);
}

TEST_F(ConverterTest, AConverterThatHangsFromTheStartFailsEveryFileAfterTwoTries)
{
    standIn("echo $$ >> '" + log() + "'\nsleep 300\n");
    LibreOfficeConverter converter(settings);
    const auto batch = converter.toDocx(inputsHolding({"one", "two", "three"}));
    for (const word::ConversionResult& result : batch->results())
        EXPECT_NE(result.failure.find("did not finish converting it"), std::string::npos) << result.failure;
    EXPECT_EQ(converttest::linesOf(log()).size(), 2u);
    expectNoProcessLeft();
}

TEST_F(ConverterTest, WritingBackThroughAConverterThatHangsFailsAndLeavesNothing)
{
    standIn("echo $$ >> '" + log() + "'\nsleep 300\n");
    LibreOfficeConverter converter(settings);
    try {
        converter.fromDocx(wordtest::readFile(formatsFixture("inserted.docx")), word::SaveFormat::Doc, "report.doc");
        FAIL();
    } catch (const word::WordError& e) {
        EXPECT_EQ(e.operation(), "save");
        EXPECT_EQ(e.item(), "report.doc");
        EXPECT_NE(e.reason().find("did not finish writing a .doc file within 1 seconds"), std::string::npos) << e.what();
        EXPECT_NE(e.reason().find("not changed"), std::string::npos) << e.what();
    }
    expectNoProcessLeft();
    EXPECT_TRUE(entriesOf(temporaryRoot()).empty());
}

TEST_F(ConverterTest, ThroughTheEngineAHangingConversionNamesEachFileAndTheMasterStaysAsItWas)
{
    standIn(standInBody(log()));
    const std::string master = scratch.file("master.doc");
    wordtest::writeFile(master, wordtest::readFile(formatsFixture("doc_master.doc")) );
    const std::string hanging = scratch.file("hangs.rtf");
    wordtest::writeFile(hanging, "{\\rtf1 HANG}");
    const std::string masterBefore = wordtest::readFile(master);

    word::InMemoryClipboard clipboard;
    word::EngineLauncher launcher(clipboard);
    launcher.setConverter(std::make_shared<LibreOfficeConverter>(settings));
    word::PreparedRun run = launcher.prepare(master, {hanging});
    // The master came first and was "converted" (copied) by the stand-in; the hanging file fails.
    ASSERT_EQ(run.failures().size(), 1u);
    EXPECT_EQ(run.failures()[0].path, hanging);
    EXPECT_NE(run.failures()[0].reason.find("an RTF document) within 1 seconds"), std::string::npos) << run.failures()[0].reason;
    run.finish();
    EXPECT_EQ(wordtest::readFile(master), masterBefore);
    expectNoProcessLeft();
    EXPECT_TRUE(entriesOf(temporaryRoot()).empty());
}

TEST_F(ConverterTest, ACrashOfTheConverterIsOneMessage)
{
    standIn("echo $$ >> '" + log() + "'\nkill -SEGV $$\n");
    LibreOfficeConverter converter(settings);
    const auto batch = converter.toDocx(inputsHolding({"one"}));
    EXPECT_NE(batch->results()[0].failure.find("LibreOffice stopped unexpectedly (signal 11) while converting it"),
              std::string::npos) << batch->results()[0].failure;
    expectNoProcessLeft();
}

TEST_F(ConverterTest, WithoutLibreOfficeTheMessageSaysWhatToInstall)
{
    settings.program = scratch.file("no-such-program");
    const auto batch = LibreOfficeConverter(settings).toDocx(inputsHolding({"one"}));
    EXPECT_NE(batch->results()[0].failure.find("apt install libreoffice-writer-nogui"), std::string::npos);

    // Found on the PATH or not at all.
    const std::string oldPath = std::getenv("PATH");
    ::setenv("PATH", scratch.path().c_str(), 1);
    EXPECT_EQ(LibreOfficeConverter().program(), "");
    ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_NE(LibreOfficeConverter().program(), "");
    EXPECT_TRUE(entriesOf(temporaryRoot()).empty());
}

TEST_F(ConverterTest, ATemporaryFolderThatCannotBeUsedIsNamed)
{
    standIn(standInBody(log()));
    const std::string notAFolder = scratch.file("not-a-folder");
    wordtest::writeFile(notAFolder, "x");
    settings.temporaryRoot = notAFolder;
    const auto batch = LibreOfficeConverter(settings).toDocx(inputsHolding({"one"}));
    const std::string& failure = batch->results()[0].failure;
    EXPECT_NE(failure.find("no room for the conversion in the temporary folder"), std::string::npos) << failure;
    EXPECT_NE(failure.find(notAFolder), std::string::npos) << failure;
    EXPECT_NE(failure.find("set TMPDIR"), std::string::npos) << failure;
    EXPECT_FALSE(fs::exists(log())); // nothing was started
}

TEST_F(ConverterTest, TwoConversionsAtOnceDoNotJoinEachOtherWithRealLibreOffice)
{
    // Each has a profile of its own, so the second LibreOffice does not hand its files to the
    // first (which would end without them) and neither waits for the other.
    settings.program.clear();
    settings.quietLimit = 2min;
    const std::vector<std::string> inputs = {formatsFixture("rtf_document.rtf"), formatsFixture("fodt_document.fodt")};
    std::vector<std::string> outputs(2);
    std::vector<int> groups(2);
    std::vector<std::thread> runs;
    for (std::size_t i = 0; i < 2; ++i) {
        runs.emplace_back([&, i] {
            LibreOfficeConverter converter(settings);
            const auto batch = converter.toDocx({word::ConversionInput{inputs[i], word::DocumentFormat::Rtf}});
            outputs[i] = batch->results()[0].docxPath.empty() ? batch->results()[0].failure
                                                               : wordtest::readFile(batch->results()[0].docxPath).substr(0, 2);
            groups[i] = converter.lastProcessGroup();
        });
    }
    for (std::thread& run : runs)
        run.join();
    EXPECT_EQ(outputs, (std::vector<std::string>{"PK", "PK"}));
    EXPECT_NE(groups[0], groups[1]);
    EXPECT_TRUE(entriesOf(temporaryRoot()).empty());
}

// A small file system of its own, mounted for the test (root only).
class TinyFileSystem {
public:
    TinyFileSystem(const std::string& where, const char* size) : where_(where)
    {
        fs::create_directories(where);
        mounted_ = ::mount("tmpfs", where.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
    }
    ~TinyFileSystem()
    {
        if (mounted_)
            ::umount2(where_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

private:
    std::string where_;
    bool mounted_ = false;
};

TEST_F(ConverterTest, AFullTemporaryFolderIsToldAsSuchWithRealLibreOffice)
{
    const TinyFileSystem tiny(scratch.file("tiny"), "192k");
    if (!tiny.mounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    settings.temporaryRoot = scratch.file("tiny");
    settings.quietLimit = 2min;
    LibreOfficeConverter converter(settings);
    const auto batch = converter.toDocx({word::ConversionInput{formatsFixture("rtf_document.rtf"), word::DocumentFormat::Rtf}});
    const std::string& failure = batch->results()[0].failure;
    EXPECT_NE(failure.find("no room for the conversion in the temporary folder"), std::string::npos) << failure;
    EXPECT_NE(failure.find("free some space"), std::string::npos) << failure;
    EXPECT_TRUE(livingProcessesOf(converter.lastProcessGroup()).empty());
}

// Runs the rest of a scope as the user "nobody", real and effective, so that the programs it
// starts run as that user too (a shell resets an effective user that differs from the real one).
// The saved user stays root, to come back.
class OrdinaryUserScope {
public:
    OrdinaryUserScope()
    {
        active_ = ::getuid() == 0 && ::setresgid(kNobody, kNobody, 0) == 0 && ::setresuid(kNobody, kNobody, 0) == 0;
    }
    ~OrdinaryUserScope()
    {
        if (active_ && (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0))
            std::terminate(); // the rest of the suite would run as the wrong user
    }
    bool active() const { return active_; }

private:
    static constexpr uid_t kNobody = 65534;
    bool active_ = false;
};

TEST_F(ConverterTest, AProfileFolderItCannotWriteIsOneMessageNamingItWithRealLibreOffice)
{
    // Run as an ordinary user, in a temporary folder that user may write, with a profile folder
    // that user may not.
    ::chmod(scratch.path().c_str(), 0755);
    ::chmod(temporaryRoot().c_str(), 01777);
    const std::string profile = scratch.file("profile-not-ours");
    fs::create_directories(profile);
    ::chmod(profile.c_str(), 0755);
    settings.profileFolder = profile;
    settings.quietLimit = 2min;
    const std::string input = scratch.file("letter.rtf");
    fs::copy_file(formatsFixture("rtf_document.rtf"), input);
    ::chmod(input.c_str(), 0644);

    LibreOfficeConverter converter(settings);
    std::string failure;
    {
        const OrdinaryUserScope nobody;
        if (!nobody.active())
            GTEST_SKIP() << "changing the user needs root";
        failure = converter.toDocx({word::ConversionInput{input, word::DocumentFormat::Rtf}})->results()[0].failure;
    }
    EXPECT_NE(failure.find("LibreOffice could not start to convert it (an RTF document)"), std::string::npos) << failure;
    EXPECT_NE(failure.find(profile), std::string::npos) << failure;
    EXPECT_TRUE(livingProcessesOf(converter.lastProcessGroup()).empty());
    EXPECT_TRUE(entriesOf(temporaryRoot()).empty()) << ::testing::PrintToString(entriesOf(temporaryRoot()));
}

} // namespace
