#include "word/Clipboard.h"

#include "word/model/TextModel.h"
#include "word/package/Package.h"

namespace word {

namespace {

// Plain text for other programs: line ends instead of paragraph marks, tabs between cells.
std::string toPlainText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    bool afterCell = false; // a cell end followed by another end marks the row's end
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\a') {
            ++i;
            if (afterCell) {
                out.back() = '\n';
                afterCell = false;
            } else {
                out += '\t';
                afterCell = true;
            }
            continue;
        }
        afterCell = false;
        out += (c == '\r' || c == '\v' || c == '\f') ? '\n' : c;
    }
    return out;
}

// The main text of a package as other programs read it from the clipboard.
std::string plainTextOf(const Package& package)
{
    return toPlainText(text::bodyText(package.readXml(package.mainDocumentPart()).document_element().child("w:body")));
}

// The bytes of a package as a copy puts them on the clipboard: its source while unchanged, else
// the package written quickly.
std::shared_ptr<const std::string> fragmentBytes(const Package& package)
{
    if (std::shared_ptr<const std::string> bytes = package.sourceBytes())
        return bytes;
    SaveOptions fast;
    fast.compressionLevel = 1;
    return std::make_shared<const std::string>(package.saveBytes(fast));
}

} // namespace

void Clipboard::setPackage(std::shared_ptr<const Package> package)
{
    setContent(ClipboardContent{fragmentBytes(*package), plainTextOf(*package), package->displayName()});
}

void InMemoryClipboard::setContent(ClipboardContent content)
{
    content_ = std::move(content);
    package_.reset();
}

std::optional<ClipboardContent> InMemoryClipboard::content() const
{
    makeBytes();
    return content_;
}

void InMemoryClipboard::setPackage(std::shared_ptr<const Package> package)
{
    content_ = ClipboardContent{};
    package_ = std::move(package);
}

void InMemoryClipboard::releasePackage(const Package& package)
{
    if (package_.get() != &package)
        return;
    makeBytes();
    package_.reset();
}

std::shared_ptr<const Package> InMemoryClipboard::takePackage()
{
    std::shared_ptr<const Package> taken = std::move(package_); // leaves package_ empty
    if (taken)
        content_.reset();
    return taken;
}

// Bytes and plain text are made together, when first asked for: a batch that only pastes
// never needs either.
void InMemoryClipboard::makeBytes() const
{
    if (!package_ || !content_ || content_->fragmentPackage)
        return;
    content_->fragmentPackage = fragmentBytes(*package_);
    content_->plainText = plainTextOf(*package_);
    content_->sourceName = package_->displayName();
}

} // namespace word
