/*
 * Checks the unit records that ZendalUnitManager builds for itself, the XML it saves and its
 * shared instance. The fixture puts its own text manager and services in place before a test body
 * runs, so a manager made there takes its unit names from the phrases added in SetUp. The save
 * test writes into memory, parses that same text and loads it into an emptied manager, which
 * checks writer and reader against each other. A manager has to be made after the language is set,
 * because its names are looked up at that moment.
 */
#include "NimbralOSDataServices.h"
#include "NimbralOSFileForWriting.h"
#include "XMLElement.h"
#include "ZendalInstanceSeam.h"
#include "ZendalOSServices.h"
#include "ZendalUnitManager.h"
#include "ZendiTextConversion.h"
#include "ZendiTextManager.h"
#include "ZendiXML.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Keeps the wide text written to it.
class MemoryFile : public NimbralOSFileForWriting {
public:
    void writeWide(const std::wstring& text) override { m_text += text; }
    // Nothing is escaped here, so a field holding < or & would reach the parser raw in the
    // read-back test.
    void writeWideEscaped(const std::wstring& text) override { m_text += text; }
    void writeWideLineEnd() override { m_text += L"\r\n"; }
    bool isGood() const override { return true; }
    std::wstring m_text;
};

// German as the current language, with the names of the three units.
class UnitManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lists must exist before addPhrase runs, since it looks one up by code and uses it at
        // once.
        for (const wchar_t* code : {L"en", L"de"})
            m_texts.addLanguageList(
                SmartCountedPtr<ZendiTextLanguagePhraseList>(new ZendiTextLanguagePhraseList(code, code)));
        addPhrase(L"en", L"Distmm", L"Millimetres");
        addPhrase(L"de", L"Distmm", L"Millimeter");
        addPhrase(L"de", L"Distin", L"Zoll");
        addPhrase(L"de", L"UnitDegree", L"Grad");
        m_texts.setCurrentLanguage(L"de");
        // Remember the installed services before replacing them. m_services dies with the fixture,
        // so TearDown has to put the old pointer back.
        m_previousServices = &ZendalOSServices::installed();
        ZendalOSServices::install(&m_services);
    }
    void TearDown() override { ZendalOSServices::install(m_previousServices); }

    void addPhrase(const wchar_t* code, const wchar_t* key, const wchar_t* text) {
        m_texts.languageList(code)->addPhrase(
            SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, text, L"")));
    }
    // The unit must hold the key, as the field found is used without a check.
    static std::wstring Field(ZendalUnit& unit, const wchar_t* key) {
        return unit.atKey(key)->toWideString();
    }

    ZendiTextManager m_texts;
    // Declared after m_texts, so it is destroyed first, while the text manager it points to still
    // exists.
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_useTexts{&m_texts};
    NimbralOSDataServices m_services;
    ZendalOSServices* m_previousServices = nullptr;
};

} // namespace

TEST_F(UnitManagerTest, HoldsTheThreeBuiltInUnitsNamedInTheCurrentLanguage) {
    ZendalUnitManager manager;
    EXPECT_EQ(manager.moduleVersion(), 3);
    // Fatal on a mismatch, because the loop below dereferences three records by position.
    ASSERT_EQ(manager.size(), 3);
    const wchar_t* const keys[] = {L"Distmm", L"Distin", L"UnitDegree"};
    const wchar_t* const names[] = {L"Millimeter", L"Zoll", L"Grad"};
    const wchar_t* const conversions[] = {L"in*25.4", L"mm/25.4", L"rad*180/3.1415926535"};
    for (int i = 0; i < 3; ++i) {
        ZendalUnit& unit = *manager.at(i);
        EXPECT_EQ(unit.recordKey().text(), keys[i]);
        EXPECT_EQ(Field(unit, L"UnitName"), names[i]);
        EXPECT_EQ(Field(unit, L"UnitConversion"), conversions[i]);
    }
    EXPECT_EQ(Field(*manager.atKey(L"UnitDegree"), L"UnitAbbreviation"), L"deg");
    EXPECT_EQ(manager.indexOfKey(L"Distin"), 1);

    // The names are fixed when the records are made.
    m_texts.setCurrentLanguage(L"en");
    EXPECT_EQ(Field(*manager.at(0), L"UnitName"), L"Millimeter");
    // This temporary manager is made after the switch and so takes the English phrase. Distmm is
    // the one unit with a phrase in both languages here.
    EXPECT_EQ(Field(*ZendalUnitManager().at(0), L"UnitName"), L"Millimetres");

    // The fields carry their kinds and lengths.
    ZendalUnit& mm = *manager.at(0);
    EXPECT_EQ(mm.at(0)->key().text(), L"cId");
    EXPECT_EQ(mm.at(0)->controlType(), 0);
    EXPECT_EQ(mm.at(0)->maxLen(), 0);
    // The limit does not shorten the stored name: Millimeter has ten characters and was read back
    // whole above.
    EXPECT_EQ(mm.atKey(L"UnitName")->maxLen(), 8);
    EXPECT_EQ(mm.atKey(L"UnitName")->textType(), 10);
    EXPECT_EQ(mm.atKey(L"UnitAbbreviation")->maxLen(), 5);
    EXPECT_EQ(mm.atKey(L"UnitConversion")->maxLen(), 100);
    EXPECT_EQ(mm.atKey(L"UnitConversion")->textType(), 9);
}

TEST_F(UnitManagerTest, SavesAsUnitManagerElementAndReadsBack) {
    ZendalUnitManager manager;
    const SmartCountedPtr<MemoryFile> file(new MemoryFile);
    ASSERT_TRUE(manager.save(file));
    const std::wstring& text = file->m_text;
    const std::wstring head = L"<unitManager>\r\n<moduleVersion>3</moduleVersion>\r\n<unit>\r\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    // Sixteen characters are the 14 of the closing tag plus the carriage return and line feed.
    EXPECT_EQ(text.substr(text.size() - 16), L"</unitManager>\r\n");
    std::size_t units = 0;
    // The closing bracket in the search text keeps <unitManager> from being counted as a unit.
    for (std::size_t at = text.find(L"<unit>"); at != std::wstring::npos; at = text.find(L"<unit>", at + 1))
        ++units;
    EXPECT_EQ(units, 3u);
    const std::size_t id = text.find(L"<cId>");
    const std::size_t name = text.find(L"<UnitName>");
    const std::size_t abbreviation = text.find(L"<UnitAbbreviation>");
    const std::size_t conversion = text.find(L"<UnitConversion>");
    // find gives the first match, so the order is checked within the first unit. A missing unit
    // head yields npos, the largest value, and fails the comparison.
    EXPECT_LT(text.find(L"<unit>\r\n<moduleVersion>3</moduleVersion>"), id);
    EXPECT_LT(id, name);
    EXPECT_LT(name, abbreviation);
    EXPECT_LT(abbreviation, conversion);

    // The memory file holds no byte order mark, so one is put in front, and the length given to
    // the reader counts it.
    const std::u16string document = u"\xFEFF" + Vantrel::Text::ToUtf16(text);
    ZendiXML reader(document.data(), static_cast<std::int32_t>(document.size()));
    const std::unique_ptr<XMLElement> root(reader.restoreOrder(reader.parse()));
    ASSERT_NE(root, nullptr);
    ZendalUnitManager read;
    // A new manager already holds the three units; without clearing them, a load that did nothing
    // could still pass the checks below.
    read.clear();
    ASSERT_TRUE(read.load(root.get()));
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(Field(*read.atKey(L"Distin"), L"UnitName"), L"Zoll");
    EXPECT_EQ(Field(*read.at(2), L"UnitConversion"), L"rad*180/3.1415926535");
    EXPECT_EQ(read.at(2)->atKey(L"UnitConversion")->maxLen(), 100);
}

TEST_F(UnitManagerTest, TheInstanceIsMadeOnceAndCanBeReplacedForATest) {
    ZendalUnitManager& first = ZendalUnitManager::instance();
    EXPECT_EQ(&ZendalUnitManager::instance(), &first);
    EXPECT_EQ(first.size(), 3);
    ZendalUnitManager fake;
    fake.removeKey(L"Distin");
    // Declared after fake, so the replacement ends before the manager it points to is destroyed.
    // Two units instead of three show that instance() now answers with the fake.
    ZendalInstanceSeam<ZendalUnitManager>::Scoped use(&fake);
    EXPECT_EQ(ZendalUnitManager::instance().size(), 2);
}
