#pragma once
// What a launcher prepared for one run: the documents that need the converter converted in one
// batch before the run opens them. The conversions are kept until this object is destroyed,
// which removes them; the launcher that made it must outlive it.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace word {

// A document (or the master) that will not open, found before the run.
struct DocumentFailure {
    std::string path;
    std::string reason; // what is wrong and what to do, said for the user
    bool master = false;
};

class PreparedRun {
public:
    PreparedRun() = default;
    PreparedRun(std::vector<DocumentFailure> failures, std::function<void()> end)
        : failures_(std::move(failures))
        , end_(std::move(end))
    {
    }
    ~PreparedRun() { finish(); }
    PreparedRun(PreparedRun&& other) noexcept
        : failures_(std::move(other.failures_))
        , end_(std::exchange(other.end_, nullptr))
    {
    }
    PreparedRun& operator=(PreparedRun&& other) noexcept
    {
        if (this != &other) {
            finish();
            failures_ = std::move(other.failures_);
            end_ = std::exchange(other.end_, nullptr);
        }
        return *this;
    }
    PreparedRun(const PreparedRun&) = delete;
    PreparedRun& operator=(const PreparedRun&) = delete;

    // The documents that will not open, in the order they were given, the master first. Only
    // what can be told without reading a package whole: files that are no documents, protected
    // or empty ones, what the converter could not convert, a master that cannot be written back.
    const std::vector<DocumentFailure>& failures() const { return failures_; }

    // Forgets the conversions and removes their files now.
    void finish()
    {
        if (auto end = std::exchange(end_, nullptr))
            end();
    }

private:
    std::vector<DocumentFailure> failures_;
    std::function<void()> end_;
};

} // namespace word
