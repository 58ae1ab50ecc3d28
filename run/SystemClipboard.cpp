#include "run/SystemClipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

namespace tessolvane::run {

const QString SystemClipboard::FragmentMimeType = QStringLiteral("application/x-tessolvane-fragment");
const QString SystemClipboard::SourceMimeType = QStringLiteral("application/x-tessolvane-fragment-source");

namespace {

const QString PlainTextMimeType = QStringLiteral("text/plain");

QByteArray toByteArray(const std::string& bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

// A copied package on offer: its bytes, plain text and source name are made from it when first
// asked for. Before the package changes, its owner has them made (release), and the package
// is let go.
class SystemClipboard::OfferedPackage : public QMimeData {
public:
    explicit OfferedPackage(std::shared_ptr<const word::Package> package) : package_(std::move(package)) {}

    const std::shared_ptr<const word::Package>& package() const { return package_; }

    void release()
    {
        made();
        package_.reset();
    }

    QStringList formats() const override { return {FragmentMimeType, SourceMimeType, PlainTextMimeType}; }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        if (mimeType == FragmentMimeType)
            return made().fragmentPackage ? toByteArray(*made().fragmentPackage) : QByteArray();
        if (mimeType == SourceMimeType)
            return QByteArray::fromStdString(made().sourceName);
        if (mimeType == PlainTextMimeType)
            return QString::fromStdString(made().plainText);
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    const word::ClipboardContent& made() const
    {
        if (!content_) {
            // What the surface's own clipboards put there for the same package.
            struct Capture : word::Clipboard {
                word::ClipboardContent captured;
                void setContent(word::ClipboardContent c) override { captured = std::move(c); }
                std::optional<word::ClipboardContent> content() const override { return captured; }
            } capture;
            capture.word::Clipboard::setPackage(package_);
            content_ = std::move(capture.captured);
        }
        return *content_;
    }

    std::shared_ptr<const word::Package> package_;
    mutable std::optional<word::ClipboardContent> content_;
};

SystemClipboard::SystemClipboard()
    : clipboard_(QGuiApplication::clipboard())
{
}

void SystemClipboard::setContent(word::ClipboardContent content)
{
    offered_.clear();
    if (!content.fragmentPackage) {
        clipboard_->clear();
        return;
    }
    auto* data = new QMimeData;
    data->setData(FragmentMimeType, toByteArray(*content.fragmentPackage));
    data->setText(QString::fromStdString(content.plainText));
    data->setData(SourceMimeType, QByteArray::fromStdString(content.sourceName));
    clipboard_->setMimeData(data); // the clipboard takes ownership
}

std::optional<word::ClipboardContent> SystemClipboard::content() const
{
    const QMimeData* data = clipboard_->mimeData();
    if (!data || !data->hasFormat(FragmentMimeType))
        return std::nullopt;
    const QByteArray package = data->data(FragmentMimeType);
    word::ClipboardContent content;
    content.fragmentPackage = std::make_shared<const std::string>(package.constData(), static_cast<std::size_t>(package.size()));
    content.plainText = data->text().toStdString();
    content.sourceName = data->data(SourceMimeType).toStdString();
    return content;
}

void SystemClipboard::setPackage(std::shared_ptr<const word::Package> package)
{
    auto* offer = new OfferedPackage(std::move(package));
    clipboard_->setMimeData(offer); // the clipboard takes ownership
    offered_ = offer;
}

SystemClipboard::OfferedPackage* SystemClipboard::currentOffer() const
{
    if (!offered_ || clipboard_->mimeData() != offered_.data())
        return nullptr;
    return static_cast<OfferedPackage*>(offered_.data());
}

std::shared_ptr<const word::Package> SystemClipboard::package() const
{
    OfferedPackage* offer = currentOffer();
    return offer ? offer->package() : nullptr;
}

void SystemClipboard::releasePackage(const word::Package& package)
{
    if (OfferedPackage* offer = currentOffer(); offer && offer->package().get() == &package)
        offer->release();
}

} // namespace tessolvane::run
