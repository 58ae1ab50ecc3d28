#pragma once
// Writing the package's XML: trees as text, and the skeleton of the package-level parts.

#include <pugixml.hpp>

#include <string>

namespace word {

// The tree as UTF-8 text, without added white space.
std::string serialise(const pugi::xml_document& doc);

// The root element `rootName` in namespace `ns` of a new package-level part (the manifest, a
// relationships part), after the standalone XML declaration such parts carry.
pugi::xml_node startPackageXml(pugi::xml_document& doc, const char* rootName, const char* ns);

} // namespace word
