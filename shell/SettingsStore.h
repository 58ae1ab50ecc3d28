#pragma once
// The per-user settings: string values under application "Marrowick", section "Tessolvane",
// kept by QSettings in INI form in the user's configuration folder and synced after every write.
// There is no cache: every read goes to the store.

#include <QString>
#include <functional>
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
    // Replaces the key's value and syncs the store to disk. Throws std::runtime_error, naming
    // the key and the file, when the store cannot be written.
    void write(const QString& key, const QString& value);

    // Called after every successful write with the key and the value, in order (tests watch the
    // writes through it).
    void setWriteObserver(std::function<void(const QString& key, const QString& value)> observer);

    QString fileName() const;

private:
    std::unique_ptr<QSettings> settings_;
    std::function<void(const QString&, const QString&)> writeObserver_;
};

} // namespace tessolvane
