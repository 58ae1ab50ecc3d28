#include "convert/LibreOfficeConverter.h"

#include "convert/ChildProcess.h"
#include "convert/PrivateFolder.h"

#include "word/WordError.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace convert {

namespace fs = std::filesystem;
using word::DocumentFormat;
using word::SaveFormat;

namespace {

// Below this much free space in the temporary folder, a failed conversion is put down to it.
constexpr std::uint64_t kLowSpace = 32ull << 20;

const char* filterName(SaveFormat format)
{
    switch (format) {
    case SaveFormat::Docx:
        return "MS Word 2007 XML";
    case SaveFormat::Doc:
        return "MS Word 97";
    case SaveFormat::Dot:
        return "MS Word 97 Vorlage";
    case SaveFormat::Rtf:
        return "Rich Text Format";
    case SaveFormat::Odt:
        return "writer8";
    case SaveFormat::Ott:
        return "writer8_template";
    case SaveFormat::Fodt:
        return "OpenDocument Text Flat XML";
    case SaveFormat::Word2003Xml:
        return "MS Word 2003 XML";
    case SaveFormat::Pdf:
        break;
    }
    return "writer_pdf_Export";
}

// A file: URL for a local path, with every byte outside the unreserved set escaped.
std::string fileUrl(const std::string& path)
{
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

// LibreOffice's own words, without the notice it always prints, for a message.
std::string summarised(const std::string& output)
{
    std::istringstream in(output);
    std::string line;
    std::string text;
    while (std::getline(in, line)) {
        if (line.empty() || line.find("javaldx") != std::string::npos)
            continue;
        text += (text.empty() ? "" : " ") + line;
    }
    if (text.size() > 600)
        text = "..." + text.substr(text.size() - 600);
    return text.empty() ? std::string("it printed nothing") : text;
}

std::uint64_t freeSpace(const std::string& folder)
{
    struct statvfs st;
    if (::statvfs(folder.c_str(), &st) != 0)
        return ~std::uint64_t{0};
    return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
}

bool producedFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The advice that ends every message about a document LibreOffice could not convert.
const char* kResave = "open it in a word processor, save it as a Word document (.docx) and choose that";

} // namespace

std::string findOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        struct stat st;
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

namespace {

// One file's way through a conversion.
struct Attempt {
    enum class Status { Pending, Converted, NoOutput, TimedOut, Crashed, CannotStart, NoRoom };
    std::string input;  // the link or copy in the private folder
    std::string output; // where LibreOffice writes its result
    Status status = Status::Pending;
    std::string detail; // LibreOffice's words, the signal, the system's error
};

} // namespace

class LibreOfficeConverter::Batch : public word::ConvertedBatch {
public:
    Batch(std::unique_ptr<PrivateFolder> folder, std::vector<word::ConversionResult> results)
        : folder_(std::move(folder))
        , results_(std::move(results))
    {
    }
    const std::vector<word::ConversionResult>& results() const override { return results_; }

private:
    std::unique_ptr<PrivateFolder> folder_;
    std::vector<word::ConversionResult> results_;
};

namespace {

struct Workspace {
    std::unique_ptr<PrivateFolder> folder;
    std::string in;
    std::string out;
    std::string tmp;
    std::string profile;
};

// A private folder with its parts; throws std::runtime_error naming the folder when it cannot.
Workspace makeWorkspace(const LibreOfficeSettings& settings)
{
    std::string root = settings.temporaryRoot.empty() ? temporaryRoot() : settings.temporaryRoot;
    std::error_code error;
    const fs::path absolute = fs::absolute(root, error);
    if (!error)
        root = absolute.string();
    Workspace w;
    w.folder = std::make_unique<PrivateFolder>(root);
    w.in = w.folder->file("in");
    w.out = w.folder->file("out");
    w.tmp = w.folder->file("tmp");
    w.profile = settings.profileFolder.empty() ? w.folder->file("profile") : settings.profileFolder;
    for (const std::string& folder : {w.in, w.out, w.tmp}) {
        if (::mkdir(folder.c_str(), 0700) != 0)
            throw std::runtime_error("cannot make a temporary folder in " + root + ": " + std::strerror(errno));
    }
    return w;
}

std::string noRoomReason(const std::string& detail)
{
    return "there is no room for the conversion in the temporary folder (" + detail
           + "); free some space there, or set TMPDIR to a folder with space, and try again";
}

// Runs LibreOffice on the pending files, one process for all, and again for the files after one
// that made it hang or crash, until every file has its status.
void convertAll(const std::string& program, const LibreOfficeSettings& settings, const Workspace& work,
                const std::string& convertTo, std::vector<Attempt*> pending, int& lastGroup)
{
    using Status = Attempt::Status;
    bool previousSilent = false;
    while (!pending.empty()) {
        std::vector<std::string> arguments = {program,       "-env:UserInstallation=" + fileUrl(work.profile),
                                              "--headless",  "--norestore",
                                              "--nologo",    "--nodefault",
                                              "--nolockcheck", "--convert-to",
                                              convertTo,     "--outdir",
                                              work.out};
        for (const auto* attempt : pending)
            arguments.push_back(attempt->input);

        // LibreOffice takes the files in order and prints one line for each: "convert IN -> OUT
        // using filter : F" once it has read it (and then writes it), or an error when it could
        // not read it. So the lines tell how far it got.
        std::size_t reached = 0;
        std::optional<std::size_t> writing;
        ProcessRequest request;
        request.arguments = arguments;
        request.environment = environmentWith({"TMPDIR=" + work.tmp});
        request.quietLimit = settings.quietLimit;
        request.onLine = [&](const std::string& line) {
            if (line.rfind("convert ", 0) == 0) {
                const std::string source = line.substr(8, line.find(" -> ") - 8);
                for (std::size_t k = reached; k < pending.size(); ++k) {
                    if (pending[k]->input == source || fs::path(source).filename() == fs::path(pending[k]->input).filename()) {
                        reached = k + 1;
                        writing = k;
                        break;
                    }
                }
            } else if (line.rfind("Error: source file could not be loaded", 0) == 0) {
                ++reached;
                writing.reset();
            }
        };
        const ProcessOutcome outcome = runProcess(request);
        lastGroup = outcome.processGroup;

        auto judgeByOutput = [&](std::size_t from, std::size_t to) {
            for (std::size_t k = from; k < to && k < pending.size(); ++k)
                pending[k]->status = producedFile(pending[k]->output) ? Status::Converted : Status::NoOutput;
        };
        auto failRest = [&](std::size_t from, Status status, const std::string& detail) {
            for (std::size_t k = from; k < pending.size(); ++k) {
                pending[k]->status = status;
                pending[k]->detail = detail;
            }
        };
        if (outcome.end == ProcessOutcome::End::NotStarted) {
            failRest(0, Status::CannotStart, outcome.startError);
            return;
        }
        if (outcome.end == ProcessOutcome::End::Exited) {
            if (outcome.exitCode == 0 || reached > 0)
                judgeByOutput(0, pending.size());
            else
                failRest(0, Status::CannotStart, "exit status " + std::to_string(outcome.exitCode) + ": " + summarised(outcome.output));
            return;
        }

        // Stopped for its silence, or crashed: the file it was at is to blame, the files before
        // it are done, the files after it get another process.
        const Status blame = outcome.end == ProcessOutcome::End::TimedOut ? Status::TimedOut : Status::Crashed;
        const std::string detail = outcome.end == ProcessOutcome::End::TimedOut
            ? std::to_string(std::chrono::duration_cast<std::chrono::seconds>(settings.quietLimit).count())
            : "signal " + std::to_string(outcome.signal);
        std::size_t culprit = reached;
        if (writing && *writing + 1 == reached && !producedFile(pending[*writing]->output))
            culprit = *writing;
        judgeByOutput(0, culprit);
        if (culprit >= pending.size())
            return;
        if (reached == 0 && previousSilent) {
            failRest(0, blame, detail); // LibreOffice itself does not get anywhere
            return;
        }
        pending[culprit]->status = blame;
        pending[culprit]->detail = detail;
        previousSilent = reached == 0;
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(culprit) + 1);
    }
}

// Why a file could not be converted to a package, and what to do, for the user.
std::string failureReason(const Attempt& attempt, DocumentFormat format, bool lowSpace)
{
    const std::string what = word::describeFormat(format);
    switch (attempt.status) {
    case Attempt::Status::NoOutput:
        if (lowSpace)
            return noRoomReason("almost no space left in it");
        return "LibreOffice could not read it as " + what + "; it may be damaged or protected by a password: " + kResave;
    case Attempt::Status::TimedOut:
        return "LibreOffice did not finish converting it (" + what + ") within " + attempt.detail
               + " seconds and was stopped; it may be damaged or very large: " + kResave;
    case Attempt::Status::Crashed:
        return "LibreOffice stopped unexpectedly (" + attempt.detail + ") while converting it (" + what + "); it may be damaged: "
               + kResave;
    case Attempt::Status::CannotStart:
        if (lowSpace)
            return noRoomReason("almost no space left in it");
        return "LibreOffice could not start to convert it (" + what + "): " + attempt.detail
               + "; check that LibreOffice runs (soffice --headless --version)";
    default:
        return noRoomReason(attempt.detail);
    }
}

} // namespace

LibreOfficeConverter::LibreOfficeConverter(LibreOfficeSettings settings)
    : settings_(std::move(settings))
{
}

LibreOfficeConverter::~LibreOfficeConverter() = default;

std::string LibreOfficeConverter::program() const
{
    if (!settings_.program.empty()) {
        if (settings_.program.find('/') != std::string::npos)
            return ::access(settings_.program.c_str(), X_OK) == 0 ? settings_.program : std::string();
        return findOnPath(settings_.program);
    }
    std::string found = findOnPath("soffice");
    return found.empty() ? findOnPath("libreoffice") : found;
}

std::unique_ptr<word::ConvertedBatch> LibreOfficeConverter::toDocx(const std::vector<word::ConversionInput>& inputs)
{
    std::vector<word::ConversionResult> results(inputs.size());
    auto failAll = [&](const std::function<std::string(const word::ConversionInput&)>& reason) {
        for (std::size_t i = 0; i < inputs.size(); ++i)
            results[i].failure = reason(inputs[i]);
        return std::make_unique<Batch>(nullptr, std::move(results));
    };
    const std::string soffice = program();
    if (soffice.empty())
        return failAll([](const word::ConversionInput& input) { return word::converterMissingReason(input.format); });
    Workspace work;
    try {
        work = makeWorkspace(settings_);
    } catch (const std::runtime_error& e) {
        return failAll([&](const word::ConversionInput&) { return noRoomReason(e.what()); });
    }

    // Each input goes in under a name of its own (its number), with the extension of the format
    // its content has: names that collide elsewhere cannot here, and none reads as an option.
    std::vector<Attempt> attempts(inputs.size());
    std::vector<Attempt*> pending;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        Attempt& attempt = attempts[i];
        const std::string stem = std::to_string(i + 1);
        attempt.input = work.in + "/" + stem + "." + word::usualExtension(inputs[i].format);
        attempt.output = work.out + "/" + stem + ".docx";
        std::error_code error;
        const fs::path target = fs::absolute(inputs[i].path, error);
        if (!error && ::symlink(target.c_str(), attempt.input.c_str()) != 0)
            error = std::error_code(errno, std::generic_category());
        if (error) {
            attempt.status = Attempt::Status::NoRoom;
            attempt.detail = "cannot link the file into " + work.in + ": " + error.message();
            continue;
        }
        pending.push_back(&attempt);
    }
    convertAll(soffice, settings_, work, "docx:MS Word 2007 XML", pending, lastProcessGroup_);

    const bool lowSpace = freeSpace(work.folder->path()) < kLowSpace;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (attempts[i].status == Attempt::Status::Converted)
            results[i].docxPath = attempts[i].output;
        else
            results[i].failure = failureReason(attempts[i], inputs[i].format, lowSpace);
    }
    // The outputs stay for the batch's owner; the rest goes now.
    std::error_code ignored;
    fs::remove_all(work.in, ignored);
    fs::remove_all(work.tmp, ignored);
    if (settings_.profileFolder.empty())
        fs::remove_all(work.profile, ignored);
    return std::make_unique<Batch>(std::move(work.folder), std::move(results));
}

std::string LibreOfficeConverter::fromDocx(const std::string& packageBytes, SaveFormat format, const std::string& displayName)
{
    const std::string extension = word::usualExtension(format);
    const std::string what = "a ." + extension + " file";
    const std::string soffice = program();
    if (soffice.empty())
        throw word::WordError(word::WordError::Stage::Save, displayName, "writing " + what + " goes through LibreOffice; " + word::converterMissingAdvice());
    Workspace work;
    try {
        work = makeWorkspace(settings_);
    } catch (const std::runtime_error& e) {
        throw word::WordError(word::WordError::Stage::Save, displayName, noRoomReason(e.what()) + "; the file was not changed");
    }
    Attempt attempt;
    attempt.input = work.in + "/1.docx";
    attempt.output = work.out + "/1." + extension;
    {
        std::ofstream out(attempt.input, std::ios::binary);
        out.write(packageBytes.data(), static_cast<std::streamsize>(packageBytes.size()));
        out.close();
        if (!out)
            throw word::WordError(word::WordError::Stage::Save, displayName, noRoomReason("the document could not be written there") + "; the file was not changed");
    }
    convertAll(soffice, settings_, work, extension + ":" + filterName(format), {&attempt}, lastProcessGroup_);

    const std::string unchanged = "; the file was not changed";
    switch (attempt.status) {
    case Attempt::Status::Converted:
        return readFile(attempt.output);
    case Attempt::Status::TimedOut:
        throw word::WordError(word::WordError::Stage::Save, displayName, "LibreOffice did not finish writing " + what + " within " + attempt.detail
                                                       + " seconds and was stopped" + unchanged);
    case Attempt::Status::Crashed:
        throw word::WordError(word::WordError::Stage::Save, displayName, "LibreOffice stopped unexpectedly (" + attempt.detail + ") while writing "
                                                       + what + unchanged);
    case Attempt::Status::CannotStart:
        if (freeSpace(work.folder->path()) >= kLowSpace)
            throw word::WordError(word::WordError::Stage::Save, displayName, "LibreOffice could not start to write " + what + ": " + attempt.detail
                                                           + "; check that LibreOffice runs (soffice --headless --version)" + unchanged);
        break;
    default:
        if (freeSpace(work.folder->path()) >= kLowSpace)
            throw word::WordError(word::WordError::Stage::Save, displayName, "LibreOffice could not write the document as " + what
                                                           + "; save it as a Word document (.docx) instead" + unchanged);
        break;
    }
    throw word::WordError(word::WordError::Stage::Save, displayName, noRoomReason("almost no space left in it") + unchanged);
}

} // namespace convert
