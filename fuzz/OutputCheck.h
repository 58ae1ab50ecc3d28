#pragma once
// What the fuzzers demand of every document the engine writes: it opens again, every part has a
// content type, and every XML part is well-formed XML with namespaces. A part that the input
// already had, byte for byte, is the input's business and passes as it is, as does a part that
// had no content type in the input either.

#include <string>

namespace fuzzing {

// Aborts (a finding) with a message on standard error when `output` falls short.
// `input` is the package the output was made from ("" when it had nothing to pass on).
void requireSoundOutput(const std::string& output, const std::string& input);

// A scratch folder of this process, made on first use.
std::string scratchFolder();
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

} // namespace fuzzing
