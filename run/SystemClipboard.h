#pragma once
// The desktop's clipboard as the word-processor surface sees it. A copied fragment is kept under
// a private MIME type (the bytes of a self-contained word-processing package) with its plain text
// beside it, so other programs can paste the text. Content that other programs put on the
// clipboard is never read as a fragment.

#include "word/Clipboard.h"

#include <QString>

class QClipboard;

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

private:
    QClipboard* clipboard_;
};

} // namespace tessolvane::run
