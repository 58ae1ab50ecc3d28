#pragma once
// The package's [Content_Types].xml: defaults by extension and overrides by part name.

#include <map>
#include <string>
#include <unordered_map>

namespace word {

class ContentTypes {
public:
    static ContentTypes parse(const std::string& xml);
    std::string serialise() const;

    // The part's content type: its override, else the default of its extension, else "".
    std::string of(const std::string& partName) const;
    // The type that parts with the extension of `partName` have everywhere (pictures, XML,
    // relationships, embedded objects...), or "" for an extension without one.
    static std::string wellKnown(const std::string& partName);

    void setOverride(const std::string& partName, const std::string& contentType);
    void removeOverride(const std::string& partName);
    // Adds a default for the extension (lower case, no dot) unless one exists.
    void ensureDefault(const std::string& extension, const std::string& contentType);
    const std::map<std::string, std::string>& defaults() const { return defaults_; }
    const std::map<std::string, std::string>& overrides() const { return overrides_; }

private:
    std::map<std::string, std::string> defaults_;  // extension (lower case) -> type
    std::map<std::string, std::string> overrides_; // part name ("/word/document.xml") -> type
    std::unordered_map<std::string, std::string> overrideNames_; // lower-case part name -> key in overrides_
};

} // namespace word
