#include "shell/QtInteraction.h"

#include "shell/ApplicationTitle.h"
#include "shell/OpenDialogResult.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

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
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return openDialogFileName(dialog.selectedFiles(), request.bufferSize);
}

QString QtInteraction::browseForFolder(const QString& title, const QString& initialFolder)
{
    return QFileDialog::getExistingDirectory(dialogParent(), captionOrTitle(title), initialFolder);
}

void QtInteraction::openInShell(const QString& target)
{
    QDesktopServices::openUrl(shellUrlFor(target));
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
