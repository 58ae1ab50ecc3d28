#pragma once
// The desktop's clipboard as the word-processor surface sees it. A copied fragment is kept under
// a private MIME type (the bytes of a self-contained word-processing package) with its plain text
// beside it, so other programs can paste the text. Content that other programs put on the
// clipboard is never read as a fragment.
//
// A copy made in this program offers the copied package itself: its bytes and plain text are
// made when somebody asks for them (another program, or a paste from content()), and a paste in
// this program takes the package as it is, while the desktop's clipboard still holds that copy.

#include "word/Clipboard.h"

#include <QPointer>
#include <QString>

#include <memory>

class QClipboard;
class QMimeData;

namespace tessolvane::run {

class SystemClipboard : public word::Clipboard {
public:
    static const QString FragmentMimeType;
    // The document the fragment was copied from, so that warnings about it can name it.
    static const QString SourceMimeType;

    // Uses the application's clipboard; a QGuiApplication must exist.
    SystemClipboard();

    // A content without a fragment package clears the clipboard.
    void setContent(word::ClipboardContent content) override;
    std::optional<word::ClipboardContent> content() const override;

    bool keepsPackages() const override { return true; }
    void setPackage(std::shared_ptr<const word::Package> package) override;
    std::shared_ptr<const word::Package> package() const override;
    void releasePackage(const word::Package& package) override;

private:
    class OfferedPackage;
    // Our offer, while the desktop's clipboard still holds it.
    OfferedPackage* currentOffer() const;

    QClipboard* clipboard_;
    QPointer<QMimeData> offered_;
};

} // namespace tessolvane::run
