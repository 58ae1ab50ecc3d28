#include "run/SystemClipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

namespace tessolvane::run {

const QString SystemClipboard::FragmentMimeType = QStringLiteral("application/x-tessolvane-fragment");
const QString SystemClipboard::SourceMimeType = QStringLiteral("application/x-tessolvane-fragment-source");

SystemClipboard::SystemClipboard()
    : clipboard_(QGuiApplication::clipboard())
{
}

void SystemClipboard::setContent(word::ClipboardContent content)
{
    if (!content.fragmentPackage) {
        clipboard_->clear();
        return;
    }
    auto* data = new QMimeData;
    const std::string& package = *content.fragmentPackage;
    data->setData(FragmentMimeType, QByteArray(package.data(), static_cast<qsizetype>(package.size())));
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

} // namespace tessolvane::run
