#pragma once
// The per-user settings: string values under application "Marrowick", section "Tessolvane",
// kept by QSettings in INI form in the user's configuration folder and synced after every write.
// There is no cache: every read goes to the store.

#include <QString>
#include <memory>

class QSettings;

namespace tessolvane {

class SettingsStore {
public:
    // The user's own store (organisation and application "Marrowick", INI format, user scope).
    SettingsStore();
    // A store in the given INI file; tests use this for an isolated configuration.
    explicit SettingsStore(const QString& iniFilePath);
    ~SettingsStore();

    // The key's value in section "Tessolvane", or `defaultValue` when absent.
    QString read(const QString& key, const QString& defaultValue) const;
    // Replaces the key's value and syncs the store to disk.
    void write(const QString& key, const QString& value);

    QString fileName() const;

private:
    std::unique_ptr<QSettings> settings_;
};

} // namespace tessolvane
