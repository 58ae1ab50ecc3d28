#pragma once
// What a copy puts on the clipboard: a fragment, that is a self-contained word-processing
// package (the copied body plus every part it needs), and its plain text. The window uses the
// system clipboard; tests and the command line use the in-memory one.

#include <memory>
#include <optional>
#include <string>

namespace word {

struct ClipboardContent {
    std::shared_ptr<const std::string> fragmentPackage; // bytes of a .docx package
    std::string plainText;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setContent(ClipboardContent content) = 0;
    // The fragment on the clipboard, or nothing when it holds none of ours.
    virtual std::optional<ClipboardContent> content() const = 0;
};

class InMemoryClipboard : public Clipboard {
public:
    void setContent(ClipboardContent content) override { content_ = std::move(content); }
    std::optional<ClipboardContent> content() const override { return content_; }

private:
    std::optional<ClipboardContent> content_;
};

} // namespace word
