#pragma once
// The parts of a new, empty document: one empty paragraph on an A4 portrait page, the usual
// styles, settings and font table, so that content pasted into it finds what it expects.

#include <string>
#include <vector>

namespace word::blank {

struct BlankPart {
    std::string name;        // absolute part name
    std::string contentType;
    std::string xml;
};

// Every part of the blank package except [Content_Types].xml, the relationships included.
const std::vector<BlankPart>& parts();

} // namespace word::blank
