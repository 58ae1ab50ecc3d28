#include "Clipboard.h"

#include "package/Package.h"

namespace word {

void Clipboard::setPackage(std::shared_ptr<const Package> package, std::string plainText)
{
    setContent(ClipboardContent{fragmentBytes(*package), std::move(plainText)});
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

void InMemoryClipboard::setPackage(std::shared_ptr<const Package> package, std::string plainText)
{
    content_ = ClipboardContent{nullptr, std::move(plainText)};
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
    std::shared_ptr<const Package> taken = std::move(package_);
    package_.reset();
    if (taken)
        content_.reset();
    return taken;
}

void InMemoryClipboard::makeBytes() const
{
    if (package_ && content_ && !content_->fragmentPackage)
        content_->fragmentPackage = fragmentBytes(*package_);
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
