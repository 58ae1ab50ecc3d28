#include "Clipboard.h"

#include "package/Package.h"

namespace word {

void Clipboard::setPackage(std::shared_ptr<const Package> package, PlainTextOf plainText)
{
    setContent(ClipboardContent{fragmentBytes(*package), plainText(*package)});
}

void InMemoryClipboard::setContent(ClipboardContent content)
{
    content_ = std::move(content);
    package_.reset();
    plainText_ = nullptr;
}

std::optional<ClipboardContent> InMemoryClipboard::content() const
{
    makeBytes();
    return content_;
}

void InMemoryClipboard::setPackage(std::shared_ptr<const Package> package, PlainTextOf plainText)
{
    content_ = ClipboardContent{nullptr, {}};
    package_ = std::move(package);
    plainText_ = std::move(plainText);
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
    std::shared_ptr<const Package> taken = std::move(package_);
    package_.reset();
    if (taken) {
        content_.reset();
        plainText_ = nullptr;
    }
    return taken;
}

void InMemoryClipboard::makeBytes() const
{
    if (!package_ || !content_)
        return;
    if (!content_->fragmentPackage)
        content_->fragmentPackage = fragmentBytes(*package_);
    if (plainText_) {
        content_->plainText = plainText_(*package_);
        plainText_ = nullptr;
    }
}

std::shared_ptr<const std::string> fragmentBytes(const Package& package)
{
    if (std::shared_ptr<const std::string> bytes = package.sourceBytes())
        return bytes;
    SaveOptions fast;
    fast.compressionLevel = 1;
    return std::make_shared<const std::string>(package.saveBytes(fast));
}

} // namespace word
