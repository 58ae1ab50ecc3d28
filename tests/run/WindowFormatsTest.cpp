// Documents in the formats a word processor opens, through the real window's run with the
// converter the program uses (LibreOffice): as documents among .docx ones, and as the master,
// written back in its own format. Read back by python-docx and by LibreOffice.

#include "ListEntries.h"
#include "WindowFixture.h"

#include "convert/LibreOfficeConverter.h"
#include "word/DocumentConverter.h"
#include "word/Launchers.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace tessolvane::run::test {
namespace {

using tessolvane::test::fill;

QString formatsFixture(const QString& name)
{
    return QDir(QStringLiteral(RUN_FORMATS_DOCUMENTS)).filePath(name);
}

// The converter the program uses, counting what it is asked to do.
class CountingConverter : public word::DocumentConverter {
public:
    std::unique_ptr<word::ConvertedBatch> toDocx(const std::vector<word::ConversionInput>& inputs) override
    {
        batches.push_back(inputs.size());
        return inner_.toDocx(inputs);
    }
    std::string fromDocx(const std::string& packageBytes, word::SaveFormat format, const std::string& displayName) override
    {
        ++writtenBack;
        return inner_.fromDocx(packageBytes, format, displayName);
    }

    std::vector<std::size_t> batches; // the number of documents of each call
    int writtenBack = 0;

private:
    convert::LibreOfficeConverter inner_;
};

// `wanted`, in this order, among `lines` (others may stand between them).
bool inOrder(const QStringList& lines, const QStringList& wanted)
{
    qsizetype at = 0;
    for (const QString& line : lines) {
        if (at < wanted.size() && line.trimmed() == wanted[at].trimmed())
            ++at;
    }
    return at == wanted.size();
}

// The converted documents keep their own default fonts, which differ from the master's: the run
// ends with one message of warnings naming each such document, then "Done.".
void expectWarningsThenDone(const QStringList& messages, const QStringList& named)
{
    ASSERT_EQ(messages.size(), 2) << messages.join(u'|').toStdString();
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Some content could not be inserted as it was:"))) << messages[0].toStdString();
    for (const QString& name : named)
        EXPECT_TRUE(messages[0].contains(name)) << name.toStdString() << " in " << messages[0].toStdString();
    EXPECT_EQ(messages[1], QStringLiteral("Done."));
}

class WindowFormats : public WindowFixture {
protected:
    void SetUp() override
    {
        if (convert::LibreOfficeConverter().program().empty())
            GTEST_SKIP() << "LibreOffice is not installed: scripts/setup installs it";
        engine.setConverter(converter);
        makeForm(engine);
        form->text1()->setText(QStringLiteral("[[INSERT]]"));
    }

    QStringList listDocuments(const QStringList& names)
    {
        QStringList paths;
        for (const QString& name : names)
            paths.append(workspace.copy(formatsFixture(name)));
        fill(form->listView1(), paths);
        return paths;
    }

    std::shared_ptr<CountingConverter> converter = std::make_shared<CountingConverter>();
    word::EngineLauncher engine{clipboard};
};

TEST_F(WindowFormats, DocumentsInOtherFormatsGoInInListOrderConvertedInOneBatch)
{
    const QString master = workspace.copy(formatsFixture(QStringLiteral("master.docx")));
    fill(form->listView2(), {master});
    const QStringList documents =
        listDocuments({QStringLiteral("inserted.docx"), QStringLiteral("doc_document.doc"), QStringLiteral("rtf_document.rtf"),
                       QStringLiteral("odt_document.odt"), QStringLiteral("text_document.txt")});

    clickStartInserting();

    expectWarningsThenDone(interaction.messageTexts(), documents.mid(1));
    EXPECT_EQ(converter->batches, std::vector<std::size_t>{3}) << "the .doc, .rtf and .odt, converted together once";
    const QStringList expected{QStringLiteral("Opening paragraph of the master."),
                               QStringLiteral("Master before the marker [[INSERT]]"),
                               QStringLiteral("Inserted paragraph from a docx."),
                               QStringLiteral("Text of the doc document."),
                               QStringLiteral("Text of the rtf document."),
                               QStringLiteral("Second RTF paragraph."),
                               QStringLiteral("Text of the odt document."),
                               QStringLiteral("Text of the text document."),
                               QStringLiteral("Second line\twith a tab."),
                               QStringLiteral(" master after the marker.")};
    const QStringList texts = withoutEmpty(readDocument(master).texts());
    EXPECT_EQ(texts, expected) << texts.join(u'|').toStdString();
    const OfficeText office = readWithOffice(master);
    EXPECT_TRUE(inOrder(office.lines, expected)) << office.lines.join(u'|').toStdString();
    EXPECT_EQ(workspace.entries(), (QStringList{"Marrowick.ini", "doc_document.doc", "inserted.docx", "master.docx",
                                                "odt_document.odt", "rtf_document.rtf", "text_document.txt"}));
}

TEST_F(WindowFormats, OpenDocumentMasterIsWrittenBackInItsOwnFormat)
{
    const QString master = workspace.copy(formatsFixture(QStringLiteral("odt_master.odt")));
    fill(form->listView2(), {master});
    const QStringList documents = listDocuments({QStringLiteral("inserted.docx"), QStringLiteral("text_document.txt")});

    clickStartInserting();

    expectWarningsThenDone(interaction.messageTexts(), {documents[1], QStringLiteral("the inserted documents")});
    EXPECT_EQ(converter->batches, std::vector<std::size_t>{1}) << "the master read once";
    EXPECT_EQ(converter->writtenBack, 1);
    // An OpenDocument package: its first entry names the format.
    EXPECT_EQ(fileBytes(master).mid(30, 47), QByteArray("mimetypeapplication/vnd.oasis.opendocument.text"));
    const QStringList expected{QStringLiteral("Heading of the master."),
                               QStringLiteral("Master before the marker [[INSERT]]"),
                               QStringLiteral("Inserted paragraph from a docx."),
                               QStringLiteral("Text of the text document."),
                               QStringLiteral("Second line\twith a tab."),
                               QStringLiteral(" master after the marker.")};
    const OfficeText office = readWithOffice(master, QString());
    EXPECT_TRUE(inOrder(office.lines, expected)) << office.lines.join(u'|').toStdString();
    QTemporaryDir converted;
    const QString asDocx = convertWithOffice(master, QStringLiteral("docx:MS Word 2007 XML"), converted.path());
    if (!asDocx.isEmpty()) {
        EXPECT_EQ(withoutEmpty(readDocument(asDocx).texts()), expected);
    }
    EXPECT_EQ(workspace.entries(), (QStringList{"Marrowick.ini", "inserted.docx", "odt_master.odt", "text_document.txt"}));
}

} // namespace
} // namespace tessolvane::run::test
