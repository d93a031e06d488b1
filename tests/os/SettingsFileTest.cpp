/*
 * Checks that settings survive a trip through an enciphered UTF-16 XML file, and that a damaged or
 * foreign file is neither half accepted nor overwritten. A test usually saves a known sample or
 * writes crafted text, then loads it into fresh sections whose default records show whether the
 * load touched them. The settings manager works on the sections through the pointers appended to
 * it, so the tests look at the sections directly afterwards. The last tests cover leftovers of
 * unfinished saves, the listing of the tests folder, and the XML of a single field.
 */
#include "FileTestOSMain.h"
#include "NimbralOSXPFileForWriting.h"
#include "XteaFileCipher.h"
#include "ZendalDataListOrderedAndKeyedSerialized.h"
#include "ZendalSettingsManager.h"
#include "ZendiTextConversion.h"
#include "ZendiXML.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/resource.h>

namespace {

using Field = ZendalDataUnicodeStringByCoalition;
using FieldPtr = SmartCountedPtr<Field>;

// A settings record and its manager as the application builds them: made with defaults, replaced by
// what the file holds.
class SampleSettings : public ZendalDataListOrderedAndKeyedSerialized<ZendalDataGuid, FieldPtr, Field> {
public:
    SampleSettings() {
        add(L"cId", FieldPtr(new Field(L"cId", L"Default", 0)));
        // The 3, 64 and 1 come out in the file as controlType, maxLen and textType, which the
        // header test compares literally.
        add(L"cName", FieldPtr(new Field(L"cName", L"Default name", 3, ZendalDataNumber4(64), 1, 0)));
    }
    std::wstring elementName() const override { return L"sampleSettings"; }
};
using SamplePtr = SmartCountedPtr<SampleSettings>;

class SampleManager
    : public ZendalDataListOrderedAndKeyedSerialized<ZendalDataGuid, SamplePtr, SampleSettings> {
public:
    explicit SampleManager(std::wstring name) : m_name(std::move(name)) {
        // The key equals the default value of the record's cId field. On loading, the key is taken
        // from cId, so both have to agree for a saved default to come back under the same key.
        add(L"Default", SamplePtr(new SampleSettings));
    }
    std::wstring elementName() const override { return m_name; }
    // Throws before the base class touches the list, so a section that fails this way still holds
    // its default record.
    bool load(XMLElement* element) override {
        if (m_throwOnLoad)
            throw std::runtime_error("broken section");
        return ZendalDataListOrderedAndKeyedSerialized::load(element);
    }
    std::wstring name(int index) { return at(index)->atKey(L"cName")->toWideString(); }
    // The size is tested first, so name(0) is reached only when there is exactly one record.
    bool holdsDefaults() { return size() == 1 && containsKey(L"Default") && name(0) == L"Default name"; }
    // Puts the id both in the cId field and in the list's key, so that the record is found under
    // the same key after a reload. Only the two texts change; the name field keeps its control
    // type, length and text type from the constructor.
    void addRecord(const std::wstring& id, const std::wstring& name) {
        SamplePtr record(new SampleSettings);
        record->atKey(L"cId")->fromWideString(id);
        record->atKey(L"cName")->fromWideString(name);
        add(id, record);
    }

    std::wstring m_name;
    bool m_throwOnLoad = false;
};

const std::wstring kSettingsName = L"Settings\\SettingsQ6Plus.xml";
// Has every kind of character that matters to the escaping: "<" and "&" must be escaped, ">" and
// quotes stay, and the "&lt;" already in the text must come back as those four characters and not
// as "<".
const std::wstring kTrickyName = L"a < b && c > d \"quoted\" 'single' &lt; literal";

class SettingsFile : public FileServicesTest {
protected:
    void SetUp() override {
        FileServicesTest::SetUp();
        std::filesystem::create_directories(dataDir() + "/Settings");
    }

    // A settings manager with the two sections, alpha then beta.
    struct Sections {
        // The manager is given the addresses of these two members. They are declared before it, so
        // they are destroyed after it, and a Sections must stay where it was built.
        SampleManager alpha{L"alphaManager"};
        SampleManager beta{L"betaManager"};
        ZendalSettingsManager settings;
        Sections() {
            settings.append(&alpha);
            settings.append(&beta);
        }
    };

    std::string filePath() const { return dataDir() + "/Settings/SettingsQ6Plus.xml"; }
    std::string fileBytes() const { return ReadWholeFile(filePath()); }

    // Takes the bytes by value because the deciphering works in place; the caller's copy stays
    // enciphered and can still be compared with the file.
    static std::string Deciphered(std::string bytes) {
        XteaDecipherBlocks(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), FileCipherKey());
        return bytes;
    }
    // The byte-order mark does not appear in the result, so index 0 is the first "<". Offsets into
    // the file therefore have to add the mark's two bytes again.
    static std::wstring TextOf(const std::string& plainBytes) {
        return Vantrel::Text::FromUtf16LeBytes(plainBytes);
    }

    // Writes a file of the given text (after the mark), enciphered as the program writes it.
    void writeEnciphered(const std::wstring& text) {
        NimbralOSXPFileForWriting file(Vantrel::Text::FromUtf8(filePath()), true, false);
        file.writeByteOrderMark();
        file.writeWide(text);
        // A fatal assertion leaves only this helper, not the calling test, which then goes on with
        // whatever file is there.
        ASSERT_TRUE(file.close());
    }

    // Each section ends up with two records, its default at index 0 and the added one at index 1.
    // The tests rely on this when they ask for size 2 or name(1).
    void saveSample() {
        Sections sections;
        sections.alpha.addRecord(L"R1", kTrickyName);
        sections.beta.addRecord(L"R2", L"second");
        ASSERT_TRUE(sections.settings.save(kSettingsName));
    }
};

TEST_F(SettingsFile, HasTheHeaderAndOneSectionPerManagerInOrder) {
    saveSample();
    const std::string bytes = fileBytes();
    // XTEA works on blocks of eight bytes, so the text has to be padded to a whole number of them.
    EXPECT_EQ(bytes.size() % 8, 0u);
    const std::wstring text = TextOf(Deciphered(bytes));
    // The saving time is compared literally, so this needs the fixed clock of the test set-up. The
    // same clock lets a second save give identical bytes.
    const std::wstring expectedStart =
        L"<vantrelSettings>\r\n<header>\r\n<application>V6+</application>\r\n"
        L"<applicationVersion>2.08.00</applicationVersion>\r\n"
        L"<fileType>Q6Plus-settings</fileType>\r\n<fileVersion>10117</fileVersion>\r\n"
        L"<last-saved>9:08:07 6/5/2024</last-saved>\r\n</header>\r\n<settings>\r\n"
        L"<alphaManager>\r\n<moduleVersion>3</moduleVersion>\r\n<sampleSettings>\r\n"
        L"<moduleVersion>3</moduleVersion>\r\n<cId><data>Default</data>\r\n<maxLen>0</maxLen>\r\n"
        L"<textType>0</textType>\r\n</cId>\r\n";
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    // The name's "&lt;" has become "&amp;lt;": its ampersand is escaped like any other, which is
    // what lets the reader restore the literal text.
    EXPECT_NE(
        text.find(
            L"<cName><data>a &lt; b &amp;&amp; c > d \"quoted\" 'single' &amp;lt; literal</data>\r\n"
            L"<controlType>3</controlType>\r\n<maxLen>64</maxLen>\r\n<textType>1</textType>\r\n</cName>"),
        std::wstring::npos);
    EXPECT_LT(text.find(L"<alphaManager>"), text.find(L"<betaManager>"));
    const std::wstring expectedEnd = L"</betaManager>\r\n</settings>\r\n</vantrelSettings>\r\n";
    const std::size_t end = text.rfind(expectedEnd);
    ASSERT_NE(end, std::wstring::npos);
    EXPECT_EQ(text.substr(end + expectedEnd.size()).find_first_not_of(L' '), std::wstring::npos); // padding
}

TEST_F(SettingsFile, SavesLoadsAndSavesAgainByteForByte) {
    saveSample();
    const std::string first = fileBytes();

    Sections reloaded;
    ASSERT_TRUE(reloaded.settings.load(kSettingsName));
    EXPECT_FALSE(settingsFileOpenFailed);
    // Two and not three: the file brings its own Default and R1, and the default record the
    // section was built with does not stay beside them.
    ASSERT_EQ(reloaded.alpha.size(), 2);
    EXPECT_EQ(reloaded.alpha.name(1), kTrickyName);
    EXPECT_EQ(reloaded.alpha.atKey(L"R1")->atKey(L"cName")->controlType(), 3);
    EXPECT_EQ(reloaded.beta.name(1), L"second");
    ASSERT_TRUE(reloaded.settings.save(kSettingsName));
    // Compared inside EXPECT_TRUE so that a failure does not print two enciphered files.
    EXPECT_TRUE(fileBytes() == first);
}

TEST_F(SettingsFile, FindsSectionsInAnyOrder) {
    saveSample();
    Sections swapped;
    ZendalSettingsManager settings;
    // Appended in the opposite order to the file's, so this passes only if a section is found by
    // its element name and not by its position.
    settings.append(&swapped.beta);
    settings.append(&swapped.alpha);
    ASSERT_TRUE(settings.load(kSettingsName));
    EXPECT_EQ(swapped.alpha.name(1), kTrickyName);
    EXPECT_EQ(swapped.beta.name(1), L"second");
}

TEST_F(SettingsFile, AFileCutAnywhereLoadsOnlyWhenTheSettingsAreCompleteAndIsNeverOverwrittenAtExit) {
    saveSample();
    const std::string whole = fileBytes();
    const std::wstring text = TextOf(Deciphered(whole));
    // Bytes up to the end of "</settings>", the byte-order mark included.
    const std::size_t settingsEnd = 2 + 2 * (text.find(L"</settings>") + std::wstring(L"</settings>").size());

    // Starts with an empty file and ends one byte short of the whole one.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        writeDataFile("Settings/SettingsQ6Plus.xml", whole.substr(0, cut));
        Sections sections;
        const bool loaded = sections.settings.load(kSettingsName);
        // Only whole cipher blocks count, so the cut is rounded down to a multiple of 8. With
        // settingsEnd at 2020, a cut at 2023 leaves 2016 usable bytes and must fail, while 2024 is
        // enough. The closing tag of the root is not needed.
        const bool complete = cut / 8 * 8 >= settingsEnd;
        ASSERT_EQ(loaded, complete) << "cut at " << cut;
        // This flag stands for a file that could not be opened. A damaged or even empty file does
        // open, and is reported by existingFileFailedToLoad() instead.
        EXPECT_FALSE(settingsFileOpenFailed);
        if (complete) {
            EXPECT_EQ(sections.alpha.name(1), kTrickyName);
            continue;
        }
        ASSERT_TRUE(sections.alpha.holdsDefaults()) << "cut at " << cut;
        ASSERT_TRUE(sections.beta.holdsDefaults()) << "cut at " << cut;
        EXPECT_TRUE(sections.settings.existingFileFailedToLoad());
        // After the failed load the same manager must refuse to save, or its defaults would
        // replace whatever the user could still rescue from the file.
        EXPECT_FALSE(sections.settings.save(kSettingsName));
        ASSERT_TRUE(fileBytes() == whole.substr(0, cut)) << "cut at " << cut;
    }
}

TEST_F(SettingsFile, AMissingFileIsReportedAndWrittenAtExit) {
    Sections sections;
    EXPECT_FALSE(sections.settings.load(kSettingsName));
    EXPECT_TRUE(settingsFileOpenFailed);
    // A missing file holds nothing that could be lost, so unlike a damaged one it does not block
    // the save that follows.
    EXPECT_FALSE(sections.settings.existingFileFailedToLoad());
    EXPECT_TRUE(sections.settings.save(kSettingsName));
    Sections reloaded;
    EXPECT_TRUE(reloaded.settings.load(kSettingsName));
    // A load that opens its file also clears the flag left by the earlier one.
    EXPECT_FALSE(settingsFileOpenFailed);
    EXPECT_TRUE(reloaded.alpha.holdsDefaults());
}

TEST_F(SettingsFile, TheFileVersionMustMatchUnlessTheIniSwitchesTheTestOff) {
    saveSample();
    const std::wstring text = TextOf(Deciphered(fileBytes()));
    const auto withVersion = [&text](const std::wstring& version) {
        std::wstring changed = text;
        // The first "10117" in the text is the one in the header, since the sections come after
        // it.
        changed.replace(changed.find(L"10117"), 5, version);
        // "</vantrelSettings>" is 18 characters long, so the text ends right behind it and the old
        // padding is dropped before the file is enciphered anew.
        return changed.substr(0, changed.rfind(L"</vantrelSettings>") + 18);
    };
    struct Case {
        std::wstring version;
        bool isPzr;
        bool loads;
    };
    // The version is compared as text: "10117" with a trailing blank is refused like a different
    // number. The last case loads "10116" only because IsPZR is set.
    const Case cases[] = {
        {L"10117", false, true}, {L"10116", false, false}, {L"10117 ", false, false}, {L"10116", true, true}};
    for (const Case& c : cases) {
        // Written for each case, empty when the switch is off, so that no case inherits the
        // setting of the one before.
        writeDataFile("Settings/Vantrel.ini", c.isPzr ? "[Special]\nIsPZR=1\n" : "");
        writeEnciphered(withVersion(c.version));
        Sections sections;
        EXPECT_EQ(sections.settings.load(kSettingsName), c.loads) << Vantrel::Text::ToUtf8(c.version);
        // Two records are the file's Default and R1; one is the untouched default.
        EXPECT_EQ(sections.alpha.size(), c.loads ? 2 : 1);
    }
}

TEST_F(SettingsFile, HeadersWithoutVersionOrSettingsAreRefused) {
    // In turn: an empty root, a header without a version although settings follow, a version with
    // nothing after it, and a version followed by an element that is not the settings.
    const std::wstring documents[] = {
        L"<vantrelSettings></vantrelSettings>",
        L"<vantrelSettings><header></header><settings><alphaManager></alphaManager></settings></"
        L"vantrelSettings>",
        L"<vantrelSettings><header><fileVersion>10117</fileVersion></header></vantrelSettings>",
        L"<vantrelSettings><header><fileVersion>10117</fileVersion></header><other><x>1</x></other>"
        L"</vantrelSettings>",
    };
    for (const std::wstring& document : documents) {
        writeEnciphered(document);
        Sections sections;
        EXPECT_FALSE(sections.settings.load(kSettingsName)) << Vantrel::Text::ToUtf8(document);
        EXPECT_TRUE(sections.alpha.holdsDefaults());
    }
    // The smallest document that still loads: a version and a settings element. The record has
    // only a cId, and its text "B" becomes the key.
    writeEnciphered(L"<vantrelSettings><header><fileVersion>10117</fileVersion></header><settings>"
                    L"<betaManager><sampleSettings><cId><data>B</data></cId></sampleSettings></betaManager>"
                    L"</settings></vantrelSettings>");
    Sections sections;
    EXPECT_TRUE(sections.settings.load(kSettingsName));
    EXPECT_TRUE(sections.alpha.holdsDefaults()); // its section is missing: its load answered false
    EXPECT_TRUE(sections.beta.containsKey(L"B"));
}

TEST_F(SettingsFile, ASectionThatThrowsDoesNotStopTheOthers) {
    saveSample();
    const std::string saved = fileBytes();
    Sections sections;
    sections.alpha.m_throwOnLoad = true;
    // One throwing section makes the whole result false, yet beta, which comes after it, is still
    // loaded. A section that is merely absent does not make the load fail.
    EXPECT_FALSE(sections.settings.load(kSettingsName));
    EXPECT_TRUE(sections.alpha.holdsDefaults());
    EXPECT_EQ(sections.beta.name(1), L"second");
    // Neither the setup's saves nor the one at exit replace it, however often they come.
    for (int save = 0; save < 3; ++save) {
        EXPECT_FALSE(sections.settings.save(kSettingsName));
        EXPECT_TRUE(fileBytes() == saved);
    }
    // A load that succeeds makes the file the run's own again.
    Sections healthy;
    ASSERT_TRUE(healthy.settings.load(kSettingsName));
    // With the clock fixed, an unchanged save would give the same bytes; the extra record is what
    // makes the new file differ.
    healthy.beta.addRecord(L"R3", L"third");
    EXPECT_TRUE(healthy.settings.save(kSettingsName));
    EXPECT_FALSE(fileBytes() == saved);
}

TEST_F(SettingsFile, AFailedSaveKeepsThePreviousFileAndSaysSo) {
    saveSample();
    const std::string saved = fileBytes();
    Sections bigger;
    // The names alone take 200 * 100 * 2 = 40,000 bytes, well past the limit of 8192 set below, so
    // the write must break off midway.
    for (int i = 0; i < 200; ++i)
        bigger.alpha.addRecord(L"Record" + std::to_wstring(i), std::wstring(100, L'x'));

    // Writing past the limit raises this signal, which by default ends the process. Ignored, it
    // lets the write return an error that save() can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit tight = previous;
    // Only the soft limit is lowered; the hard one stays, so the process may raise it again.
    tight.rlim_cur = 8192;
    ::setrlimit(RLIMIT_FSIZE, &tight);
    // The result is kept and checked after the limit is restored, so that the test's own output is
    // not subject to it.
    const bool saveResult = bigger.settings.save(kSettingsName);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_FALSE(saveResult);
    EXPECT_TRUE(fileBytes() == saved);

    // Without the OS layer's files the save cannot start at all.
    ZendalOSServices::install(nullptr);
    // Here save() throws instead of answering false, and the old file must survive this as well.
    EXPECT_THROW(bigger.settings.save(kSettingsName), BaseException);
    EXPECT_TRUE(fileBytes() == saved);
}

// The load reads at most kMaxFileBytes: a save that would write more keeps the old file and says so,
// rather than leave a file that loads as nothing.
TEST_F(SettingsFile, AFileTooLongToLoadBackIsNotWritten) {
    saveSample();
    const std::string saved = fileBytes();
    Sections huge;
    const std::wstring name(5000, L'n');
    // The names alone come to 1000 * 5000 * 2 = 10,000,000 bytes. The test only means something
    // while that exceeds kMaxFileBytes.
    for (int i = 0; i < 1000; ++i)
        huge.alpha.addRecord(L"Record" + std::to_wstring(i), name);
    EXPECT_FALSE(huge.settings.save(kSettingsName));
    EXPECT_TRUE(fileBytes() == saved);

    Sections loaded;
    EXPECT_TRUE(loaded.settings.load(kSettingsName));
    EXPECT_EQ(loaded.alpha.size(), 2);
}

// What a save killed between its write and its rename leaves is removed; nothing else beside it is.
TEST_F(SettingsFile, TheTemporaryFilesOfUnfinishedSavesAreRemovedAndNothingElse) {
    saveSample();
    // The pattern is a dot, the settings file's name, two numbers joined by a hyphen, and ".tmp".
    const std::vector<std::string> leftovers = {".SettingsQ6Plus.xml.4242-0.tmp", ".SettingsQ6Plus.xml.1-17.tmp"};
    // Each of these breaks the pattern in one place: no numbers, no leading dot, another file's
    // name, and a further ending.
    const std::vector<std::string> others = {".SettingsQ6Plus.xml.mine.tmp", "SettingsQ6Plus.xml.4242-0.tmp",
                                             ".Other.xml.4242-0.tmp", ".SettingsQ6Plus.xml.4242-0.tmp.bak"};
    for (const std::string& name : leftovers)
        writeDataFile("Settings/" + name, "half");
    for (const std::string& name : others)
        writeDataFile("Settings/" + name, "other");
    const std::string saved = fileBytes();
    NimbralOSXPFileForWriting::removeLeftoverTemporaryFiles(Vantrel::Text::FromUtf8(filePath()));
    for (const std::string& name : leftovers)
        EXPECT_FALSE(std::filesystem::exists(dataDir() + "/Settings/" + name)) << name;
    for (const std::string& name : others)
        EXPECT_TRUE(std::filesystem::exists(dataDir() + "/Settings/" + name)) << name;
    EXPECT_TRUE(fileBytes() == saved);
}

TEST_F(SettingsFile, ListsEveryEntryOfTheTestsFolder) {
    // The old entry must go even though the folder does not exist yet: the list is replaced, not
    // added to.
    std::vector<std::wstring> names{L"stale"};
    ListTestsFolderFiles(names);
    EXPECT_TRUE(names.empty());
    writeDataFile("Tests/one.xml", "1");
    writeDataFile("Tests/two.xml", "2");
    ListTestsFolderFiles(names);
    // The order in which a folder is listed is not fixed, so the names are sorted before the
    // comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L".", L"..", L"one.xml", L"two.xml"}));

    writeDataFile("Elsewhere/three.xml", "3");
    SetTestsFolderPathFunction([](const std::wstring& name) { return L"Elsewhere\\" + name; });
    ListTestsFolderFiles(names);
    // The function is set for the whole process, so it is taken back before the check.
    SetTestsFolderPathFunction(nullptr);
    // The three are ".", ".." and three.xml.
    EXPECT_EQ(names.size(), 3u);
}

TEST_F(SettingsFile, RecordFieldsWriteOnlyWhatDiffersFromTheDefaults) {
    struct Case {
        Field field;
        std::wstring written;
    };
    // A length of 500 and a text type of 2 are left out as defaults, while the 0 and 0 of cKind
    // are written. An empty text gives no data element at all.
    Case cases[] = {
        {Field(L"cName", L"Test 1", 0, ZendalDataNumber4(500), 2, 0),
         L"<cName><data>Test 1</data>\r\n</cName>\r\n"},
        {Field(L"cEmpty", L"", 0, ZendalDataNumber4(500), 2, 0), L"<cEmpty></cEmpty>\r\n"},
        {Field(L"cKind", L"", 4), L"<cKind><controlType>4</controlType>\r\n<maxLen>0</maxLen>\r\n"
                                  L"<textType>0</textType>\r\n</cKind>\r\n"},
        {Field(L"cQuote", L"> \" '", 0, ZendalDataNumber4(500), 2, 0),
         L"<cQuote><data>> \" '</data>\r\n</cQuote>\r\n"},
    };
    // Fills the remaining optional parts of cKind, so the expected text is replaced too. It fixes
    // their order: listId before maxLen, extraStr last and escaped.
    cases[2].field.setExtraStr(L"x&y");
    cases[2].field.setListId(L"L1");
    cases[2].written = L"<cKind><controlType>4</controlType>\r\n<listId>L1</listId>\r\n<maxLen>0</maxLen>\r\n"
                       L"<textType>0</textType>\r\n<extraStr>x&amp;y</extraStr>\r\n</cKind>\r\n";
    for (Case& c : cases) {
        SmartCountedPtr<NimbralOSFileForWriting> file(
            new NimbralOSXPFileForWriting(dataPath("field.xml"), false, false));
        EXPECT_TRUE(c.field.save(file));
        // The writer has to be let go before the file is read back.
        file.reset();
        EXPECT_EQ(TextOf(readDataFile("field.xml")), c.written);

        // And it reads back as the same field.
        const std::u16string units = u"\xFEFF" + Vantrel::Text::ToUtf16(c.written);
        ZendiXML reader(units.data(), static_cast<std::int32_t>(units.size()));
        const std::unique_ptr<XMLElement> root(reader.restoreOrder(reader.parse()));
        Field back;
        ASSERT_TRUE(back.load(root.get()));
        EXPECT_EQ(back.toWideString(), c.field.toWideString());
        EXPECT_EQ(back.controlType(), c.field.controlType());
        // For cName the 500 is not in the text, so it has to come from the field's own defaults.
        EXPECT_EQ(back.maxLen(), c.field.maxLen());
        EXPECT_EQ(back.extraStr(), c.field.extraStr());
    }
    EXPECT_THROW(cases[0].field.save(SmartCountedPtr<NimbralOSFileForWriting>()), BaseException);
}

} // namespace
