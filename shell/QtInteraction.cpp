#include "shell/QtInteraction.h"

#include "shell/ApplicationTitle.h"
#include "shell/OpenDialogResult.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QStandardPaths>

namespace tessolvane {

namespace {

QMessageBox::Icon qtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QString captionOrTitle(const QString& caption)
{
    return caption.isEmpty() ? applicationTitle() : caption;
}

} // namespace

QUrl shellUrlFor(const QString& target)
{
    const QUrl url(target, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")))
        return url;
    return QUrl::fromLocalFile(target);
}

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QtInteraction::QtInteraction(QWidget* owner)
    : owner_(owner)
{
}

QWidget* QtInteraction::dialogParent() const
{
    if (owner_ && owner_->isVisible())
        return owner_;
    return QApplication::activeWindow();
}

MessageAnswer QtInteraction::showMessage(const MessageRequest& request)
{
    QMessageBox box(dialogParent());
    box.setWindowTitle(captionOrTitle(request.caption));
    box.setText(displayedMessageText(request.text));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(qtIcon(request.icon));
    if (request.buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(request.defaultAnswer == MessageAnswer::No ? QMessageBox::No : QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
    const int chosen = box.exec();
    if (chosen == QMessageBox::Yes)
        return MessageAnswer::Yes;
    if (chosen == QMessageBox::No)
        return MessageAnswer::No;
    if (chosen == QMessageBox::Ok)
        return MessageAnswer::Ok;
    return MessageAnswer::Closed;
}

QString QtInteraction::inputBox(const QString& prompt, const QString& caption, const QString& defaultText)
{
    bool accepted = false;
    const QString text = QInputDialog::getText(dialogParent(), captionOrTitle(caption), displayedMessageText(prompt), QLineEdit::Normal,
                                               defaultText, &accepted);
    return accepted ? text : QString();
}

QString QtInteraction::showOpenDialog(const FileDialogRequest& request)
{
    QFileDialog dialog(dialogParent(), captionOrTitle(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiSelect() ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    const QStringList filters = qtNameFilters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // The labels already show their patterns ("Word Documents (*.do*)"); Qt would add them again.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!request.fileName.isEmpty()) {
        const QFileInfo start(request.fileName);
        if (start.isDir())
            dialog.setDirectory(start.absoluteFilePath());
        else
            dialog.selectFile(request.fileName);
    } else {
        dialog.setDirectory(lastFileFolder_.isEmpty() ? documentsFolder() : lastFileFolder_);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    if (!chosen.isEmpty())
        lastFileFolder_ = QFileInfo(chosen.first()).absolutePath();
    return openDialogFileName(chosen, request.bufferSize);
}

QString QtInteraction::browseForFolder(const QString& title, const QString& initialFolder)
{
    return QFileDialog::getExistingDirectory(dialogParent(), captionOrTitle(title),
                                             initialFolder.isEmpty() ? documentsFolder() : initialFolder);
}

bool QtInteraction::openInShell(const QString& target)
{
    return QDesktopServices::openUrl(shellUrlFor(target));
}

void QtInteraction::yield()
{
    QCoreApplication::processEvents();
}

QPoint QtInteraction::cursorScreenPosition()
{
    return QCursor::pos();
}

} // namespace tessolvane
