#pragma once
// Part-name arithmetic of a package. Part names are absolute ("/word/document.xml") and compare
// without regard to ASCII case, as the packaging conventions require.

#include <string>

namespace word::partname {

// The ASCII lower-case form used as a lookup key.
std::string key(const std::string& partName);

// The part name for a ZIP entry name ("word/document.xml" gives "/word/document.xml"). Throws
// WordError(Open, displayName, reason) for names that leave the package or are malformed.
std::string fromZipEntry(const std::string& entryName, const std::string& displayName);

// "/word/" for "/word/document.xml"; "/" for the package itself ("" or "/").
std::string folderOf(const std::string& sourcePartName);

// Resolves `target` against `sourcePartName`'s folder, removing "." and ".." segments. Throws
// WordError(Open, target, "part name leaves the package") when it climbs above the root.
std::string resolve(const std::string& sourcePartName, const std::string& target);

// The relative target to write in `sourcePartName`'s relationships for `partName`.
std::string relative(const std::string& sourcePartName, const std::string& partName);

// "/word/_rels/document.xml.rels" for "/word/document.xml", "/_rels/.rels" for the package.
std::string relationshipsPart(const std::string& sourcePartName);

// The extension of the last segment, lower case, without the dot ("" when none).
std::string extensionOf(const std::string& partName);

} // namespace word::partname
