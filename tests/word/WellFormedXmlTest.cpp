// The strict parse that every part goes through: what pugixml takes but XML with namespaces does
// not is refused, with a reason; what producers write is taken.

#include "word/package/WellFormedXml.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct XmlCase {
    const char* name;
    std::string xml;
    const char* reasonPart; // nullptr: well-formed
};

void PrintTo(const XmlCase& xmlCase, std::ostream* out)
{
    *out << xmlCase.name;
}

class StrictParse : public testing::TestWithParam<XmlCase> {};

TEST_P(StrictParse, RefusesWhatConformingReadersRefuse)
{
    const XmlCase& c = GetParam();
    pugi::xml_document document;
    const std::string problem = word::parseWellFormed(document, c.xml.data(), c.xml.size(),
                                                      pugi::parse_default | pugi::parse_declaration);
    if (!c.reasonPart)
        EXPECT_EQ(problem, "");
    else
        EXPECT_NE(problem.find(c.reasonPart), std::string::npos) << problem;
}

const std::string kW = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

INSTANTIATE_TEST_SUITE_P(
    Xml, StrictParse,
    testing::Values(
        XmlCase{"WordDocument", "<?xml version=\"1.0\"?><w:document " + kW + "><w:body><w:p/></w:body></w:document>", nullptr},
        XmlCase{"PrefixDeclaredBelowTheRoot", "<a><x:b xmlns:x=\"urn:x\" x:c=\"1\"/></a>", nullptr},
        XmlCase{"XmlPrefixNeedsNoDeclaration", "<a xml:space=\"preserve\"> </a>", nullptr},
        XmlCase{"DefaultNamespaceUndeclared", "<a xmlns=\"urn:x\"><b xmlns=\"\"/></a>", nullptr},
        XmlCase{"NonAsciiText", "<a>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</a>", nullptr},
        XmlCase{"Malformed", "<a><b></a>", "mismatch"},
        XmlCase{"DuplicateAttribute", "<a x=\"1\" x=\"2\"/>", "twice"},
        XmlCase{"DuplicateDeclaration", "<w:a " + kW + " " + kW + "/>", "twice"},
        XmlCase{"SameAttributeUnderTwoPrefixes", "<a xmlns:p=\"urn:x\" xmlns:q=\"urn:x\" p:c=\"1\" q:c=\"2\"/>", "twice"},
        XmlCase{"UndeclaredElementPrefix", "<w:document/>", "not declared"},
        XmlCase{"UndeclaredAttributePrefix", "<a w14:paraId=\"1\"/>", "not declared"},
        XmlCase{"PrefixOutOfScope", "<a><b xmlns:x=\"urn:x\"/><x:c/></a>", "not declared"},
        XmlCase{"PrefixBoundToNothing", "<a xmlns:w14=\"\"/>", "without a namespace"},
        XmlCase{"XmlnsPrefixDeclared", "<a xmlns:xmlns=\"urn:x\"/>", "xmlns"},
        XmlCase{"XmlPrefixRebound", "<a xmlns:xml=\"urn:x\"/>", "reserved"},
        XmlCase{"TwoColonsInAName", "<a:b:c xmlns:a=\"urn:x\"/>", "not a valid name"},
        XmlCase{"EmptyPrefix", "<:a/>", "not a valid name"},
        XmlCase{"ControlCharacterInText", "<a>\x01</a>", "character"},
        XmlCase{"ControlCharacterReference", "<a>&#1;</a>", "character"},
        XmlCase{"ControlCharacterInAttribute", "<a b=\"&#27;\"/>", "character"},
        XmlCase{"InvalidUtf8", "<a>\xFF\xFE</a>", "character"},
        XmlCase{"OverlongUtf8", "<a>\xC0\xAF</a>", "character"},
        XmlCase{"EncodedSurrogate", "<a>\xED\xA0\x80</a>", "character"},
        XmlCase{"TwoRootElements", "<a/><b/>", "more than one"},
        XmlCase{"FullDeclaration", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><a/>", nullptr},
        XmlCase{"DeclarationWithoutVersion", "<?xml encoding=\"UTF-8\"?><a/>", "declaration"},
        XmlCase{"DeclarationWithAnUnknownAttribute", "<?xml version=\"1.0\" foo=\"x\"?><a/>", "declaration"},
        XmlCase{"DeclarationStandaloneMaybe", "<?xml version=\"1.0\" standalone=\"maybe\"?><a/>", "declaration"},
        XmlCase{"TextAfterTheRoot", "<a/>junk", nullptr}), // pugixml drops it: nothing is written back
    [](const testing::TestParamInfo<XmlCase>& info) { return std::string(info.param.name); });

TEST(StrictParse, MakesTheDeclarationNameTheEncodingTheTreeIsWrittenIn)
{
    const std::string xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>caf\xE9</a>";
    pugi::xml_document document;
    ASSERT_EQ(word::parseWellFormed(document, xml.data(), xml.size(), pugi::parse_default | pugi::parse_declaration), "");
    EXPECT_STREQ(document.first_child().attribute("encoding").value(), "UTF-8");
    EXPECT_STREQ(document.document_element().text().get(), "caf\xC3\xA9");
}

} // namespace
