#include "shell/SettingsStore.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

namespace tessolvane {

namespace {

const QString OrganisationName = QStringLiteral("Marrowick");
const QString ApplicationName = QStringLiteral("Marrowick");
const QString Section = QStringLiteral("Tessolvane");

QString keyPath(const QString& key)
{
    return Section + QLatin1Char('/') + key;
}

} // namespace

SettingsStore::SettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, OrganisationName, ApplicationName))
{
}

SettingsStore::SettingsStore(const QString& iniFilePath)
    : settings_(std::make_unique<QSettings>(iniFilePath, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::read(const QString& key, const QString& defaultValue) const
{
    // Another process (or the user's editor) may have changed the file since the last read.
    settings_->sync();
    const QVariant value = settings_->value(keyPath(key));
    if (!value.isValid())
        return defaultValue;
    // An unquoted value with commas, typed into the file by hand, comes back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

void SettingsStore::write(const QString& key, const QString& value)
{
    settings_->setValue(keyPath(key), value);
    settings_->sync();
    if (settings_->status() != QSettings::NoError) {
        throw std::runtime_error(
            QStringLiteral("The setting %1 could not be saved in %2. Check that the file and its folder are writable.")
                .arg(key, settings_->fileName())
                .toStdString());
    }
    if (writeObserver_)
        writeObserver_(key, value);
}

void SettingsStore::setWriteObserver(std::function<void(const QString& key, const QString& value)> observer)
{
    writeObserver_ = std::move(observer);
}

QString SettingsStore::fileName() const
{
    return settings_->fileName();
}

} // namespace tessolvane
