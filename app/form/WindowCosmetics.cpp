#include "app/form/WindowCosmetics.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QRadioButton>
#include <QtEndian>
#include <stdexcept>

namespace tessolvane {

namespace {

bool takesSkinColour(const QWidget* control)
{
    return qobject_cast<const QRadioButton*>(control) || qobject_cast<const QCheckBox*>(control)
        || qobject_cast<const QGroupBox*>(control) || qobject_cast<const QLabel*>(control);
}

[[noreturn]] void unreadableCursor(const QString& path, const QString& reason)
{
    throw std::runtime_error(
        QStringLiteral("The pointer image %1 could not be read: %2").arg(QDir::toNativeSeparators(path), reason).toStdString());
}

// A cursor file is an icon directory of type 2 whose entries hold the hot spot where an icon
// file keeps its colour-plane and bit counts: bytes 10-11 and 12-13 of the first entry.
QPoint cursorHotSpot(const QByteArray& header, const QString& path)
{
    if (header.size() < 6 + 16)
        unreadableCursor(path, QStringLiteral("the file is too short"));
    const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
    if (qFromLittleEndian<quint16>(bytes) != 0 || qFromLittleEndian<quint16>(bytes + 2) != 2
        || qFromLittleEndian<quint16>(bytes + 4) == 0)
        unreadableCursor(path, QStringLiteral("it is not a cursor file"));
    return QPoint(qFromLittleEndian<quint16>(bytes + 6 + 4), qFromLittleEndian<quint16>(bytes + 6 + 6));
}

} // namespace

QColor designBackColour()
{
    return Qt::white;
}

QColor skinBackColour()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

void setBackColour(QWidget& widget, const QColor& colour)
{
    // Buttons (check boxes, option buttons) paint their background in the Button role.
    QPalette palette = widget.palette();
    palette.setColor(widget.backgroundRole(), colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

bool LoadWindowSkin(QWidget& window, const QString& programFolder)
{
    const QFileInfo skinFile(QDir(programFolder).filePath(QString::fromLatin1(SkinFileName)));
    if (!skinFile.isFile() || skinFile.isHidden())
        return false;
    const QColor colour = skinBackColour();
    setBackColour(window, colour);
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (takesSkinColour(control))
            setBackColour(*control, colour);
    }
    return true;
}

QCursor loadCursorFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        unreadableCursor(path, file.errorString());
    const QPoint hotSpot = cursorHotSpot(file.peek(6 + 16), path);

    QImageReader reader(&file, "cur");
    const QImage image = reader.read();
    if (image.isNull())
        unreadableCursor(path, reader.errorString());
    return QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y());
}

} // namespace tessolvane
