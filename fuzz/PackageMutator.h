#pragma once
// A structure-aware mutation of a word-processing package: the archive is unpacked, one part is
// changed (its XML tree edited so that it stays well-formed, now and then its bytes), or one
// entry is dropped, doubled or renamed, and the archive is packed again. Inputs so stay ZIPs of
// mostly well-formed XML, which is what reaches the engine beyond its first checks.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ZipParts.h"

namespace fuzzing {

// Mutates raw bytes in place within `maxSize`; returns the new size (LLVMFuzzerMutate).
using ByteMutator = std::function<std::size_t(std::uint8_t* data, std::size_t size, std::size_t maxSize)>;

// One structural mutation of `entries`.
void mutatePackage(std::vector<ZipEntry>& entries, std::mt19937& random, const ByteMutator& mutateBytes);

// One mutation of an XML text: an edit of its tree (elements deleted, doubled, moved, wrapped,
// unwrapped, renamed or inserted from a dictionary of word-processing markup; attributes set to
// telling values or removed; text replaced; prefixes declared). Returns false when `xml` does not
// parse, leaving it as it was.
bool mutateXml(std::string& xml, std::mt19937& random);

} // namespace fuzzing
