#pragma once
// What the procedures read from their surroundings and show there: the document list (which the
// window's user may change while a run yields), the progress, the busy pointer and the yield to
// the event loop. The window shows them; a run without a window shows nothing.

#include <string>
#include <vector>

namespace word {
class WordInstance;
}

namespace tessolvane::insertion {

class RunHooks {
public:
    virtual ~RunHooks() = default;

    // The number of listed documents at this moment.
    virtual int documentCount() const = 0;
    // The path of the listed document at `position` (1-based). Throws std::out_of_range when
    // there is none.
    virtual std::string documentAt(int position) const = 0;

    // The share of the run done, in percent (not rounded).
    virtual void showProgress(double percent) {}
    // The document being worked on.
    virtual void showDocument(const std::string& path) {}
    // Lets the event loop run once.
    virtual void yield() {}
    // Shows the busy pointer.
    virtual void busy() {}
    // After every paste of the run: what it could not carry over is in the warnings of the
    // instance's active document.
    virtual void pasted(word::WordInstance& instance) {}
};

// A list of documents fixed for the whole run; nothing is shown.
class ListedDocuments : public RunHooks {
public:
    explicit ListedDocuments(std::vector<std::string> documents) : documents_(std::move(documents)) {}

    int documentCount() const override { return static_cast<int>(documents_.size()); }
    std::string documentAt(int position) const override { return documents_.at(static_cast<std::size_t>(position - 1)); }

private:
    std::vector<std::string> documents_;
};

} // namespace tessolvane::insertion
