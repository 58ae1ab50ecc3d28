#include "word/package/AtomicFile.h"

#include "word/WordError.h"

#include "cleanup/CleanupRegistry.h"
#include "cleanup/ScratchFiles.h"

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace word {

namespace {

std::string errorText(int code)
{
    return std::strerror(code);
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file that `path` names in the end: a symbolic link is followed.
std::string finalTarget(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved))
            return resolved;
    }
    return path;
}

class TemporaryFile {
public:
    TemporaryFile(const std::string& target, const std::string& displayPath)
        : displayPath_(displayPath)
    {
        path_ = cleanup::scratchTemplate(folderOf(target), nameOf(target));
        fd_ = ::mkstemp(path_.data());
        if (fd_ < 0)
            throw WordError(WordError::Stage::Save, displayPath_,
                            "cannot create a temporary file in " + folderOf(target) + ": " + errorText(errno));
        registered_ = cleanup::RegisteredPath(path_);
    }
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!committed_)
            ::unlink(path_.c_str());
    }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    void closeFile()
    {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            fail("cannot finish writing");
    }
    void committed() { committed_ = true; }
    [[noreturn]] void fail(const std::string& what) const
    {
        throw WordError(WordError::Stage::Save, displayPath_, what + ": " + errorText(errno));
    }

private:
    std::string displayPath_;
    std::string path_;
    int fd_ = -1;
    bool committed_ = false;
    // Removed by a signal while it exists; the member goes after the destructor's unlink.
    cleanup::RegisteredPath registered_;
};

// Gathers small pieces into large writes; bytes still in the buffer are overwritten there, bytes
// already in the file with pwrite().
class TemporaryFileOutput : public ByteOutput {
public:
    TemporaryFileOutput(TemporaryFile& file, const WriteFunction& write)
        : file_(file)
        , write_(write)
    {
        buffer_.reserve(kBufferSize);
    }

    void append(const char* data, std::size_t size) override
    {
        if (buffer_.size() + size > kBufferSize)
            flush();
        if (size >= kBufferSize) {
            writeOut(data, size);
            return;
        }
        buffer_.append(data, size);
    }

    void overwrite(std::uint64_t offset, const char* data, std::size_t size) override
    {
        while (size > 0 && offset < flushed_) {
            const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(size, flushed_ - offset));
            const ssize_t written = ::pwrite(file_.fd(), data, piece, static_cast<off_t>(offset));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                if (written == 0)
                    errno = EIO;
                file_.fail("writing failed, the file was left unchanged");
            }
            data += written;
            offset += static_cast<std::uint64_t>(written);
            size -= static_cast<std::size_t>(written);
        }
        if (size > 0)
            std::memcpy(buffer_.data() + (offset - flushed_), data, size);
    }

    std::uint64_t size() const override { return flushed_ + buffer_.size(); }

    void flush()
    {
        writeOut(buffer_.data(), buffer_.size());
        buffer_.clear();
    }

private:
    static constexpr std::size_t kBufferSize = 1u << 18;

    void writeOut(const char* data, std::size_t left)
    {
        while (left > 0) {
            const ssize_t written = write_ ? write_(file_.fd(), data, left) : ::write(file_.fd(), data, left);
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                file_.fail("writing failed, the file was left unchanged");
            }
            if (written == 0) {
                errno = EIO;
                file_.fail("writing failed, the file was left unchanged");
            }
            data += written;
            left -= static_cast<std::size_t>(written);
            flushed_ += static_cast<std::uint64_t>(written);
        }
    }

    TemporaryFile& file_;
    const WriteFunction& write_;
    std::string buffer_;
    std::uint64_t flushed_ = 0;
};

} // namespace

bool isReadOnlyFile(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    const bool noWriteBit = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    return noWriteBit || ::access(path.c_str(), W_OK) != 0;
}

WordError changedSinceReadError(const std::string& path)
{
    return WordError(WordError::Stage::Changed, WordError::nameOf(WordError::Stage::Save), path,
                     "another program changed the file after it was read; its version was kept and nothing was "
                     "written. Run again to insert into that version");
}

void writeFileAtomically(const std::string& path, const std::function<void(ByteOutput& out)>& produce,
                         const WriteFunction& write, Durability durability,
                         const std::optional<FileIdentity>& unchangedSince)
{
    const std::string target = finalTarget(path);
    auto requireUnchanged = [&] {
        if (unchangedSince && FileIdentity::of(target) != unchangedSince)
            throw changedSinceReadError(path);
    };
    requireUnchanged();
    struct stat existing;
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        throw WordError(WordError::Stage::Save, path, "this is a folder, not a file");
    if (exists && isReadOnlyFile(target))
        throw WordError(WordError::Stage::Save, path, "the file is read-only; it was left unchanged");

    TemporaryFile temporary(target, path);
    TemporaryFileOutput output(temporary, write);
    produce(output);
    output.flush();
    if (durability == Durability::Synced && ::fsync(temporary.fd()) != 0)
        temporary.fail("flushing to disk failed, the file was left unchanged");
    const mode_t mode = exists ? (existing.st_mode & 07777) : (0666 & ~currentUmask());
    if (::fchmod(temporary.fd(), mode) != 0)
        temporary.fail("cannot set the file's permissions");
    if (exists && (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid())) {
        // Best effort: only the owner or a privileged user can keep another owner.
        [[maybe_unused]] const int ignored = ::fchown(temporary.fd(), existing.st_uid, existing.st_gid);
    }
    temporary.closeFile();
    requireUnchanged();
    if (::rename(temporary.path().c_str(), target.c_str()) != 0)
        temporary.fail("cannot replace the file, it was left unchanged");
    temporary.committed();
    if (durability == Durability::Unsynced)
        return;

    const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace word
