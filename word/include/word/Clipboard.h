#pragma once
// What a copy puts on the clipboard: a fragment, that is a self-contained word-processing
// package (the copied body plus every part it needs), and its plain text. The window uses the
// system clipboard; tests and the command line use the in-memory one.
//
// An in-process clipboard may keep the copied package itself instead of its bytes, so that a
// paste imports from the parsed package without writing and reading a ZIP archive. The bytes
// stay the truth: they are made from the package whenever somebody asks for them, and the
// package's owner hands it over for good (releasePackage) before changing it, so what was
// copied never changes.

#include <memory>
#include <optional>
#include <string>

namespace word {

class Package;

struct ClipboardContent {
    std::shared_ptr<const std::string> fragmentPackage; // bytes of a .docx package
    std::string plainText;
    // The document the fragment was copied from, as its warnings name it; "" when unknown.
    std::string sourceName;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setContent(ClipboardContent content) = 0;
    // The fragment on the clipboard, or nothing when it holds none of ours.
    virtual std::optional<ClipboardContent> content() const = 0;

    // Whether setPackage() keeps the package (else copies must put bytes on the clipboard).
    virtual bool keepsPackages() const { return false; }
    // Puts `package` on the clipboard as it is now, with its plain text; its owner calls
    // releasePackage() before changing it.
    virtual void setPackage(std::shared_ptr<const Package> package);
    // The package put on the clipboard by setPackage(), while it is still there; else null.
    virtual std::shared_ptr<const Package> package() const { return nullptr; }
    // `package` is about to change: when it is on the clipboard, keep its bytes instead.
    virtual void releasePackage(const Package& package) {}
    // Whether a paste takes what it pastes off the clipboard, so that each copy is pasted once.
    virtual bool pastesOnce() const { return false; }
    // The package put on the clipboard by setPackage(), taken off it: the clipboard is empty
    // afterwards. Null when it holds no package.
    virtual std::shared_ptr<const Package> takePackage() { return nullptr; }
};

class InMemoryClipboard : public Clipboard {
public:
    // Repeatable: what was copied can be pasted any number of times, as on a desktop. Once: a
    // paste takes it off the clipboard, and an imported package that nobody else holds is emptied
    // as it is read (a batch that copies and pastes each document once needs no second copy).
    enum class Pasting { Repeatable, Once };
    explicit InMemoryClipboard(Pasting pasting = Pasting::Repeatable) : pasting_(pasting) {}

    void setContent(ClipboardContent content) override;
    std::optional<ClipboardContent> content() const override;

    bool keepsPackages() const override { return true; }
    void setPackage(std::shared_ptr<const Package> package) override;
    std::shared_ptr<const Package> package() const override { return package_; }
    void releasePackage(const Package& package) override;
    bool pastesOnce() const override { return pasting_ == Pasting::Once; }
    std::shared_ptr<const Package> takePackage() override;

private:
    void makeBytes() const;

    Pasting pasting_;

    mutable std::optional<ClipboardContent> content_;
    std::shared_ptr<const Package> package_;
};

} // namespace word
