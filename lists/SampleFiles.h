#pragma once
// The sample documents: the scrambled list of their paths kept as "Snapshot", loading them into
// a list, and the scrambling itself.

#include <QString>

namespace tessolvane {
class Interaction;
class SettingsStore;
} // namespace tessolvane

namespace tessolvane::lists {

class ListItems;

// The key both directions of the Snapshot scrambling use.
inline constexpr const char* SnapshotKey = "velmorin";

// Adds the key's character codes to the text's, cycling through the key, wrapping above 255 to
// 1. Characters above code 255 are kept as they are (they still use up a key position), so every
// text round-trips through UnscrambleText. Yields before each character.
QString ScrambleText(const QString& text, const QString& key, Interaction& interaction);
QString UnscrambleText(const QString& text, const QString& key, Interaction& interaction);

// The Samples folder of a program folder.
QString samplesFolder(const QString& programFolder);

// Makes the scrambled list of sample documents and stores it as "Snapshot". Failures pass to
// the caller (the window's start-up reports them).
void SaveSampleList(SettingsStore& settings, const QString& programFolder, Interaction& interaction);

// Appends every stored sample path that exists and is not listed yet, then asks whether to open
// the Samples folder and opens it on Yes; when the desktop cannot open it, says so and shows the
// folder's path. Failures pass to the caller; entries already appended stay.
void LoadSampleFiles(ListItems& list, SettingsStore& settings, const QString& programFolder,
                     Interaction& interaction);

} // namespace tessolvane::lists
