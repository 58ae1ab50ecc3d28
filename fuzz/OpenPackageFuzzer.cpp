// Opens a package from the fuzzer's bytes and reads every part: its bytes, its XML tree, its
// relationships, the main text; then writes the package again, which must open again.

#include "OutputCheck.h"
#include "word/model/TextModel.h"
#include "word/package/Package.h"
#include "word/WordError.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<word::Package> package;
    try {
        package = word::Package::openBytes(input, "input.docx");
    } catch (const word::WordError&) {
        return 0;
    }
    for (const std::string& part : package->partNames()) {
        try {
            package->bytes(part);
            package->readRelationships(part);
            if (package->contentTypes().of(part).find("xml") != std::string::npos)
                package->readXml(part);
        } catch (const word::WordError&) {
        }
    }
    const std::string main = package->mainDocumentPart();
    word::text::bodyText(package->xml(main).document_element().child("w:body"));
    std::string saved;
    try {
        saved = package->saveBytes();
    } catch (const word::WordError&) {
        return 0; // a part that could not be read stops the save, cleanly
    }
    fuzzing::requireSoundOutput(saved, input);
    return 0;
}
