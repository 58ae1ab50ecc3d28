#include "QtPrinting.h"
#include "shell/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QVector>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tessolvane {
namespace {

class SettingsStoreFile : public ::testing::Test {
protected:
    QString iniPath() const { return folder.filePath("Marrowick.ini"); }
    QByteArray fileText() const
    {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
};

TEST_F(SettingsStoreFile, AbsentKeyGivesTheDefault)
{
    SettingsStore store(iniPath());
    EXPECT_EQ(store.read("Extension", "doc"), QString("doc"));
    EXPECT_EQ(store.read("Snapshot", QString()), QString());
}

TEST_F(SettingsStoreFile, WriteReachesTheFileAtOnceUnderSectionTessolvane)
{
    SettingsStore store(iniPath());
    store.write("Option1", "False");
    EXPECT_TRUE(fileText().contains("[Tessolvane]"));
    EXPECT_TRUE(fileText().contains("Option1=False"));
    // A second store on the same file (the next run of the program) reads it back.
    EXPECT_EQ(SettingsStore(iniPath()).read("Option1", "1"), QString("False"));
}

TEST_F(SettingsStoreFile, ValuesRoundTripExactly)
{
    SettingsStore store(iniPath());
    const QStringList values{"", " leading and trailing ", "a,b;c=d", "@at", "quote \" and \\ backslash", "Ünïcødé ☃",
                             "#not a comment"};
    for (const QString& value : values) {
        store.write("Text1", value);
        EXPECT_EQ(SettingsStore(iniPath()).read("Text1", "default"), value) << value.toStdString();
    }
}

TEST_F(SettingsStoreFile, ReadsWhatAnotherProcessWroteMeanwhile)
{
    SettingsStore store(iniPath());
    store.write("LastFolder", "/one");
    SettingsStore(iniPath()).write("LastFolder", "/three");
    EXPECT_EQ(store.read("LastFolder", QString()), QString("/three"));
}

TEST_F(SettingsStoreFile, UnwritableStoreThrowsNamingTheKeyAndTheFile)
{
    QFile blocker(folder.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsStore store(folder.filePath("not-a-folder/Marrowick.ini"));
    try {
        store.write("Check3", "1");
        FAIL() << "the write should have failed";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString(e.what()).contains("Check3"));
        EXPECT_TRUE(QString(e.what()).contains("not-a-folder"));
    }
}

TEST_F(SettingsStoreFile, ObserverSeesEveryWriteInOrder)
{
    SettingsStore store(iniPath());
    QVector<QString> seen;
    store.setWriteObserver([&](const QString& key, const QString& value) { seen.append(key + "=" + value); });
    store.write("Option1", "False");
    store.write("Option2", "True");
    EXPECT_EQ(seen, (QVector<QString>{"Option1=False", "Option2=True"}));
}

TEST(SettingsStoreUser, LivesInTheUsersConfigurationFolderAsMarrowickIni)
{
    QTemporaryDir config;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    {
        SettingsStore store;
        EXPECT_EQ(store.fileName(), config.filePath("Marrowick/Marrowick.ini"));
        store.write("Check3", "1");
        EXPECT_TRUE(QFile::exists(config.filePath("Marrowick/Marrowick.ini")));
    }
    if (previous.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previous);
}

} // namespace
} // namespace tessolvane
