#include "GeneratedDocuments.h"

#include "word/package/Package.h"

#include <random>

namespace wordbench {

namespace {

constexpr const char* kDocumentStart =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture"><w:body>)";
constexpr const char* kDocumentEnd =
    R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="708" w:footer="708" w:gutter="0"/></w:sectPr></w:body></w:document>)";

std::string drawing(std::size_t number, const std::string& relationshipId)
{
    const std::string n = std::to_string(number);
    return R"(<w:p><w:r><w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0"><wp:extent cx="952500" cy="952500"/><wp:docPr id=")" + n
           + R"(" name="Picture )" + n
           + R"("/><a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic><pic:nvPicPr><pic:cNvPr id=")"
           + n + R"(" name="image)" + n
           + R"(.png"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=")" + relationshipId
           + R"("/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="952500" cy="952500"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>)";
}

} // namespace

std::string generateDocument(std::size_t textBytes, std::size_t pictures, std::size_t pictureBytes)
{
    auto package = word::Package::createBlank();
    std::mt19937 random(42);
    const std::string words[] = {"lorem ", "ipsum ", "dolor ", "sit ", "amet ", "consectetur ", "adipiscing ", "elit "};

    std::string xml = kDocumentStart;
    xml += std::string("<w:p><w:r><w:t>Before ") + Marker + " after</w:t></w:r></w:p>";
    std::size_t written = 0;
    while (written < textBytes) {
        std::string sentence;
        while (sentence.size() < 100)
            sentence += words[random() % 8];
        written += sentence.size();
        xml += "<w:p><w:r><w:t xml:space=\"preserve\">" + sentence + "</w:t></w:r></w:p>";
    }
    word::Relationships& rels = package->relationships("/word/document.xml");
    for (std::size_t i = 1; i <= pictures; ++i) {
        std::string bytes = "\x89PNG\r\n\x1a\n";
        while (bytes.size() < pictureBytes)
            bytes += static_cast<char>(random() & 0xFF);
        const std::string part = "/word/media/image" + std::to_string(i) + ".png";
        package->setBytes(part, std::move(bytes), "image/png");
        xml += drawing(i, rels.add(word::reltype::Image, "media/image" + std::to_string(i) + ".png"));
    }
    xml += kDocumentEnd;
    package->setBytes("/word/document.xml", std::move(xml),
                      "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
    return package->saveBytes();
}

} // namespace wordbench
