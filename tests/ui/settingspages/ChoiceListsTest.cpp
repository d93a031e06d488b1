/*
 * Checks the choice lists behind the settings pages' list buttons. FixedChoiceLists makes a list
 * from its id, and SettingsRecordFormServices wraps that list, or a manager's own list, in a
 * button. The tests cover what each list holds and how long it is kept: built once, rebuilt for
 * each request, or made for one button. That keeping decides whether a later change of language,
 * input lines, load cell or login option is seen. The fixture gives each test its own managers,
 * data folder and spooler, and most checks compare lists as short texts.
 */
#include "SettingsPagesTestSupport.h"

#include "BaseException.h"
#include "DisplayFormatManager.h"
#include "FixedChoiceLists.h"
#include "IniSettings.h"
#include "InputLineSettingsManager.h"
#include "KvTest.h"
#include "LeftCenterRightNoManager.h"
#include "LoadsManager.h"
#include "ManagerListType.h"
#include "OsLoginOption.h"
#include "PrinterSpooler.h"
#include "SettingsRecordFormServices.h"
#include "TempDataFolder.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutKeyedListButton.h"
#include "ZendiTextConversion.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using FixedButton = ZendalLayoutKeyedListButton<SimpleListManager>;
using Keeping = FixedChoiceLists::Keeping;

// Stands in for the system's printers, so the tests decide which names exist and whether the query
// fails. The calls the lists do not need return empty or false.
class FakeSpooler : public PrinterSpooler {
public:
    std::vector<std::wstring> printerNames() override { return m_names; }
    // The names are handed over even when the call reports failure. That lets a test show that the
    // result decides and not the names. The counter shows how often a list really asked.
    bool listPrinters(std::vector<std::wstring>& names) override {
        ++m_asked;
        names = m_names;
        return !m_fails;
    }
    std::wstring defaultPrinter() override { return {}; }
    bool paperSize(const std::wstring&, double&, double&) override { return false; }
    bool submit(const std::wstring&, const std::string&, const std::wstring&, std::wstring&) override { return false; }

    std::vector<std::wstring> m_names;
    bool m_fails = false;
    int m_asked = 0;
};

// The lists receive a plain function and not a value, so the flag is read at the time of a call
// and a test can switch it after the lists object was built.
bool gLongVariants = false;
bool LongVariants() { return gLongVariants; }

// Own settings, phrases, lists and data folder for every test: metric units, no current test, lines 3
// to 10 unused, no current load cell, OsLogin unset, no printer.
class ChoiceLists : public ListButtonTest {
protected:
    // The folder is made in the initializer list because the variables set first in the body point
    // into it. The login option is forgotten after that, so its next read uses this test's folder
    // and not a value kept from an earlier test.
    ChoiceLists() : m_folder(MakeTempFolder("vantrel-lists-")) {
        ::setenv("VANTREL_DATA_DIR", (m_folder + "/data").c_str(), 1);
        ::setenv("VANTREL_RUNTIME_DIR", (m_folder + "/run").c_str(), 1);
        ForgetOsLoginOption();
        gLongVariants = false;
        gKvTestPtr.reset();
        SmartCountedPtr<ZendiTextLanguagePhraseList> english(new ZendiTextLanguagePhraseList(L"en", L"English"));
        // Only these three keys have English texts. Other keys come out as "Text Not Found", which
        // the language test below relies on.
        for (const auto& [key, text] : {std::pair{L"No", L"No"}, {L"Yes", L"Yes"}, {L"StressMPa", L"MPa"}})
            english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, text, L"")));
        m_phrases.addLanguageList(english);
        format(L"SystemOfUnits", L"MetricSIUnits");
        format(L"DistanceFlag", L"Distmm");
        // The loop variable hides the member function of the same name, hence the explicit this.
        for (int line = 3; line <= 10; ++line)
            this->line(line, L"IOUnused", L"");
        loads(L"");
    }
    // The current test and the remembered login option live outside the fixture, so they are
    // cleared here as well as in the constructor.
    ~ChoiceLists() override {
        gKvTestPtr.reset();
        ForgetOsLoginOption();
        RemoveTree(m_folder);
    }

    void format(const wchar_t* key, const wchar_t* value) { m_formats.currentNotation()->setFieldText(key, value); }
    void line(int n, const std::wstring& type, const std::wstring& name) {
        const auto lines = m_lines.firstRecord("InputLineSettings");
        lines->setFieldText(L"IOType" + std::to_wstring(n), type);
        lines->setFieldText(L"InputLine" + std::to_wstring(n), name);
    }
    void loads(const std::wstring& cell) { m_loads.firstRecord("LoadsSettings")->setFieldText(L"CurLoadCell", cell); }

    // "key" for a phrase entry, key="name" for a named one.
    std::string entries(const SimpleListManager& constList) {
        // A button hands out its choices as const, but they are walked here with size() and at()
        // of the plain list. This function only reads through the cast.
        auto& list = const_cast<SimpleListManager&>(constList);
        std::string text;
        for (std::int32_t index = 0; index < list.size(); ++index) {
            const auto entry = list.at(index);
            const std::wstring id = entry->fieldText(L"cId");
            const std::wstring name = entry->fieldText(L"cName");
            text += (index ? "," : "") + Vantrel::Text::ToUtf8(id);
            // The name is added only when it differs from the phrase of the id. A printer appears
            // as Laser A="Laser A" and a blank name as NoPrinter="", while an entry named by its
            // phrase appears as the bare key. A key without a phrase also stays bare, because both
            // sides then give the same fallback text.
            if (name != m_phrases.phraseText(id))
                text += "=\"" + Vantrel::Text::ToUtf8(name) + "\"";
        }
        return text;
    }
    std::string entries(const wchar_t* id) { return entries(*m_lists.list(id)); }
    // The catalogue names only a few of its rows: the count, those rows, and that every entry's id is
    // its shown name.
    std::string loadCellRows() {
        // Keeps the golden text short. The size covers added or lost rows, the four sampled
        // positions cover the order, and the flag covers the ids and names of all the rows.
        auto& list = *m_lists.list(L"ListLoadCell");
        std::string text = std::to_string(list.size()) + " rows";
        bool named = true;
        for (std::int32_t index = 0; index < list.size(); ++index) {
            const auto entry = list.at(index);
            named = named && entry->fieldText(L"cId") == entry->fieldText(L"cName");
            if (index == 0 || index == 4 || index == 20 || index == 34)
                text += "," + std::to_string(index) + "=" + Vantrel::Text::ToUtf8(entry->fieldText(L"cId"));
        }
        return text + (named ? ",each named by its key" : ",not all named by their keys");
    }
    // Goes through the form services as a page would. Every button made here is bound to the same
    // m_value, and the result is null for an unknown id.
    SmartCountedPtr<ZendalLayoutWindow> button(const wchar_t* listId, int height = 24,
                                               const wchar_t* buttonId = L"Field") {
        return m_services.createChoiceListButton(listId, m_value, height, buttonId);
    }

    std::string m_folder;
    FakeSpooler m_spooler;
    ZendiTextManager m_phrases;
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_usePhrases{&m_phrases};
    DisplayFormatManager m_formats;
    ZendalInstanceSeam<DisplayFormatManager>::Scoped m_useFormats{&m_formats};
    InputLineSettingsManager m_lines;
    ZendalInstanceSeam<InputLineSettingsManager>::Scoped m_useLines{&m_lines};
    LoadsManager m_loads;
    ZendalInstanceSeam<LoadsManager>::Scoped m_useLoads{&m_loads};
    // Takes a pointer to the spooler and the same function for both variant questions. The spooler
    // is declared earlier, so it is still there when the lists are destroyed.
    FixedChoiceLists m_lists{{&m_spooler, LongVariants, LongVariants}};
    ZendalInstanceSeam<FixedChoiceLists>::Scoped m_useLists{&m_lists};
    SettingsRecordFormServices m_services;
    SmartCountedPtr<ZendalData> m_value{new ZendalDataUnicodeString(L"")};
};

// These words are part of the golden file's text, so changing one means changing the file too.
const char* KeepingName(Keeping keeping) {
    switch (keeping) {
    case Keeping::kBuiltOnce: return "once";
    case Keeping::kRebuilt: return "rebuilt";
    case Keeping::kPerCall: return "per-call";
    }
    return "?";
}

// A file that cannot be opened gives an empty string, so the comparison in the test fails and
// shows the whole dump.
std::string ReadGolden(const char* name) {
    std::ifstream in(std::filesystem::path(VANTREL_SETTINGSPAGES_TEST_DIR) / name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every list id the buttons know, with what its list holds under the fixture, its width and keeping;
// the channel lists in both variants. Line 4 is an output named "Press", line 6 an unnamed input, and
// the PC has the printers "Laser A" and "Ink B".
TEST_F(ChoiceLists, EveryListIdGivesTheListsOfTheCatalogue) {
    line(4, L"IOOutput", L"Press");
    line(6, L"IOInput", L"");
    m_spooler.m_names = {L"Laser A", L"Ink B"};
    // Each manager list gives a line of id, manager, width and caption key. Each fixed list gives
    // id, keeping, initial width and entries. The order is the one the two catalogues report, so
    // moving an id also changes the dump.
    std::string dump;
    for (const auto& managed : SettingsRecordFormServices::managerLists())
        dump += Vantrel::Text::ToUtf8(managed.listId) + " | manager " + managed.manager + " | 100 | " +
                Vantrel::Text::ToUtf8(managed.captionKey) + "\n";
    const std::vector<std::wstring> ids = FixedChoiceLists::ids();
    for (const std::wstring& id : ids) {
        const auto description = FixedChoiceLists::describe(id);
        ASSERT_TRUE(description);
        dump += Vantrel::Text::ToUtf8(id) + " | " + KeepingName(description->keeping) + " | " +
                std::to_string(description->initialWidth) + " | " +
                (id == L"ListLoadCell" ? loadCellRows() : entries(id.c_str())) + "\n";
    }
    // Switched only after the first pass, which dumped these two ids with the flag false. The
    // second pass adds them again, marked as long.
    gLongVariants = true;
    for (const wchar_t* id : {L"5DDECF81-028A-404F-961E-20912F5A8151", L"EED5EBC4-52AA-477E-8D80-D79749F67F5D"})
        dump += Vantrel::Text::ToUtf8(id) + " | long | " + entries(id) + "\n";
    // The counts are checked apart from the text, so an id added or lost also shows up as a plain
    // number.
    EXPECT_EQ(ids.size(), 59u);
    EXPECT_EQ(SettingsRecordFormServices::managerLists().size(), 15u);
    EXPECT_EQ(dump, ReadGolden("ChoiceListIds.golden"));
}

TEST_F(ChoiceLists, OnlyAnExactIdGivesAButton) {
    // Near misses of real ids: other letter case, a space before or after, and a GUID with nine
    // digits in its first group. None may be trimmed, folded or repaired into a match.
    for (const wchar_t* id : {L"", L"listidfov", L"ListIdFov ", L" ListIdFov", L"LISTIDLEFTCENTERRIGHTNO",
                              L"fd0bee8ee-ea77-43d4-b1b7-e02bd28557a5", L"ListIdUnknown"}) {
        SCOPED_TRACE(Vantrel::Text::ToUtf8(id));
        EXPECT_FALSE(button(id));
        EXPECT_FALSE(m_lists.list(id));
    }
    // Shows that the helper does give a button for a correct id, so the refusals above are not due
    // to the setup.
    EXPECT_TRUE(button(L"ListIdFov"));
}

// A built-once list is one object for every button, a rebuilt one is new for every button and a per-call
// one belongs to its button alone.
TEST_F(ChoiceLists, EachListIsKeptAsItsKeepingSays) {
    struct Case {
        const wchar_t* id;
        Keeping keeping;
    } const cases[] = {
        {L"ListIdFov", Keeping::kBuiltOnce},        {L"ListAskType", Keeping::kBuiltOnce},
        {L"ListPrinterNames", Keeping::kBuiltOnce}, {L"ListLoadCellWithAny", Keeping::kBuiltOnce},
        {L"5DDECF81-028A-404F-961E-20912F5A8151", Keeping::kBuiltOnce},
        {L"ListIdInputLines", Keeping::kRebuilt},  {L"ListIdOutputLines", Keeping::kRebuilt},
        {L"ListIdInputOrOutputLines", Keeping::kRebuilt},
        {L"ListIdStress", Keeping::kPerCall},       {L"ListIdRate", Keeping::kPerCall},
        {L"ListIdArea", Keeping::kPerCall},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(Vantrel::Text::ToUtf8(row.id));
        EXPECT_EQ(FixedChoiceLists::describe(row.id)->keeping, row.keeping);
        // Both buttons stay alive through the comparisons. Their lists cannot be freed and reused
        // at the same address, so equal pointers really mean one list.
        const auto first = button(row.id).dynamicCast<FixedButton>();
        const auto second = button(row.id).dynamicCast<FixedButton>();
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->choices() == second->choices(), row.keeping == Keeping::kBuiltOnce);
        // A new request after both buttons hands out the kept list again only when it is built once.
        const SimpleListManager* const again = m_lists.list(row.id).get();
        EXPECT_EQ(again == second->choices(), row.keeping == Keeping::kBuiltOnce);
    }
}

// Asks for a list, changes what it was built from and asks again. The answer must stay the same
// until a new FixedChoiceLists is made.
TEST_F(ChoiceLists, BuiltOnceListsKeepTheDataOfTheirFirstRequest) {
    EXPECT_EQ(entries(L"ListLoadCellWithAny"), "LoadCellAny");
    loads(L"MLC-50N");
    EXPECT_EQ(entries(L"ListLoadCellWithAny"), "LoadCellAny");
    EXPECT_EQ(entries(L"ListAskType").find("AskIsDigitalSignature"), std::string::npos);
    WriteIniString(IniFileName, L"Options", L"OsLogin", L"1");
    // Without this a remembered option could hide the new setting, and the check below would pass
    // for the wrong reason.
    ForgetOsLoginOption();
    EXPECT_EQ(entries(L"ListAskType").find("AskIsDigitalSignature"), std::string::npos);

    // A second object has built nothing yet, so it sees the load cell chosen above. That shows the
    // change did arrive and that only the kept list was out of date.
    FixedChoiceLists fresh({&m_spooler, LongVariants, LongVariants});
    EXPECT_EQ(entries(*fresh.list(L"ListLoadCellWithAny")), "LoadCellAny,MLC-50N=\"MLC-50N\"");
}

// A built-once list keeps the language of its first request; rebuilt and per-call lists take the
// language current at each request.
TEST_F(ChoiceLists, OnlyListsMadeAgainFollowALanguageChange) {
    // German knows all three keys used below, while English lacks InputLineChooseOne. The rebuilt
    // list therefore goes from the German text to "Text Not Found".
    SmartCountedPtr<ZendiTextLanguagePhraseList> german(new ZendiTextLanguagePhraseList(L"de", L"Deutsch"));
    for (const auto& [key, text] :
         {std::pair{L"No", L"Nein"}, {L"InputLineChooseOne", L"Bitte w\u00E4hlen"}, {L"StressMPa", L"MPa (de)"}})
        german->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, text, L"")));
    m_phrases.addLanguageList(german);
    m_phrases.setCurrentLanguage(L"de");
    struct Case {
        const wchar_t* id;
        const wchar_t* german;
        const wchar_t* english;
    } const cases[] = {
        {L"ListIdFov", L"Nein", L"Nein"},
        {L"ListIdInputLines", L"Bitte w\u00E4hlen", L"Text Not Found"},
        {L"ListIdStress", L"MPa (de)", L"MPa"},
    };
    // This first pass runs in German and is what fixes the language of ListIdFov. Its expected
    // text is still "Nein" after the switch to English, while the other two lists change.
    for (const Case& row : cases)
        EXPECT_EQ(m_lists.list(row.id)->at(0)->fieldText(L"cName"), row.german) << Vantrel::Text::ToUtf8(row.id);
    m_phrases.setCurrentLanguage(L"en");
    for (const Case& row : cases)
        EXPECT_EQ(m_lists.list(row.id)->at(0)->fieldText(L"cName"), row.english) << Vantrel::Text::ToUtf8(row.id);
}

// Values 1 and 2 add the digital signature as a thirteenth type. A value of 0 and a missing option
// both leave twelve.
TEST_F(ChoiceLists, TheAskTypesOfferTheDigitalSignatureOnlyWithSystemLogins) {
    struct Case {
        const wchar_t* osLogin;
        std::size_t askTypes;
    } const cases[] = {{L"0", 12}, {nullptr, 12}, {L"1", 13}, {L"2", 13}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.osLogin ? Vantrel::Text::ToUtf8(row.osLogin) : "missing");
        WriteIniString(IniFileName, L"Options", L"OsLogin", row.osLogin ? row.osLogin : L"");
        // For the missing case the data folder is deleted after the write, so no stored option is
        // left to read.
        if (!row.osLogin)
            std::filesystem::remove_all(m_folder + "/data");
        ForgetOsLoginOption();
        // The ask types are built once per lists object, so each row needs a new one to see its
        // own option.
        FixedChoiceLists lists({&m_spooler, LongVariants, LongVariants});
        const auto asked = lists.list(L"ListAskType");
        EXPECT_EQ(static_cast<std::size_t>(asked->size()), row.askTypes);
        EXPECT_EQ(asked->containsKey(ZendalDataGuid(L"AskIsDigitalSignature")), row.askTypes == 13);
    }
}

// A successful query always gives the NoPrinter entry first, even with no printers. A failed one
// gives an empty list, even when names came with it, as the third row shows.
TEST_F(ChoiceLists, APrinterFailureGivesNoEntryAndNoPrinterJustNoPrinter) {
    struct Case {
        std::vector<std::wstring> printers;
        bool fails;
        std::string expected;
    } const cases[] = {
        {{}, false, "NoPrinter=\"\""},
        {{}, true, ""},
        {{L"Laser A"}, true, ""},
        {{L"Laser A", L"Ink B"}, false, "NoPrinter=\"\",Laser A=\"Laser A\",Ink B=\"Ink B\""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.expected);
        FakeSpooler spooler;
        spooler.m_names = row.printers;
        spooler.m_fails = row.fails;
        FixedChoiceLists lists({&spooler, LongVariants, LongVariants});
        EXPECT_EQ(entries(*lists.list(L"ListPrinterNames")), row.expected);
        // The spooler now succeeds and has one more printer, yet the second request must repeat
        // the first answer. A failed query is kept for the run as well, and the counter stays at
        // 1.
        spooler.m_fails = false;
        spooler.m_names.push_back(L"Later");
        EXPECT_EQ(entries(*lists.list(L"ListPrinterNames")), row.expected) << "asked once for the run";
        EXPECT_EQ(spooler.m_asked, 1);
    }
}

// The printer list button does not use the id and height it is asked for: "PrinterName" and 50
// become "cId" and 30. The other button keeps both, which shows that this belongs to the printer
// list and not to the service.
TEST_F(ChoiceLists, ThePrinterButtonHasItsOwnIdAndHeight) {
    const auto printers = button(L"ListPrinterNames", 50, L"PrinterName").dynamicCast<FixedButton>();
    ASSERT_TRUE(printers);
    EXPECT_EQ(printers->eventId().text(), L"cId");
    EXPECT_EQ(printers->height(), 30);
    const auto other = button(L"ListIdFov", 50, L"Fov").dynamicCast<FixedButton>();
    ASSERT_TRUE(other);
    EXPECT_EQ(other->eventId().text(), L"Fov");
    EXPECT_EQ(other->height(), 50);
    // The button edits the caller's value object itself, so a choice reaches the field without
    // being copied back.
    EXPECT_EQ(other->boundValue().get(), m_value.get());
}

TEST_F(ChoiceLists, TheInputLineListsFollowTheCurrentLines) {
    line(4, L"IOOutput", L"Press");
    line(6, L"IOInput", L"");
    EXPECT_EQ(entries(L"ListIdOutputLines"), "InputLineChooseOne,InputLine4=\"Press\"");
    EXPECT_EQ(entries(L"ListIdInputLines"), "InputLineChooseOne,InputLine6=\"\"");
    EXPECT_EQ(entries(L"ListIdInputOrOutputLines"), "InputLineChooseOne,InputLine4=\"Press\"");
    // Taken before the lines change. Later requests make new lists, and this button must go on
    // showing the one it was given.
    const auto before = button(L"ListIdInputLines").dynamicCast<FixedButton>();
    line(6, L"IOInput", L"Foot switch");
    line(10, L"IOInput", L"Door");
    EXPECT_EQ(entries(*before->choices()), "InputLineChooseOne,InputLine6=\"\"") << "an earlier button keeps its list";
    EXPECT_EQ(entries(L"ListIdInputOrOutputLines"),
              "InputLineChooseOne,InputLine4=\"Press\",InputLine6=\"Foot switch\",InputLine10=\"Door\"");
}

// With no test loaded the system of units decides, and with a test loaded the distance unit does.
// Every row sets the two against each other, so reading the wrong one gives the opposite units.
TEST_F(ChoiceLists, TheUnitListsOfferTheUnitsOfTheTestOrOfTheDisplayFormat) {
    struct Case {
        const wchar_t* systemOfUnits;
        const wchar_t* distance;
        bool testLoaded;
        const char* stress;
        const char* area;
    } const cases[] = {
        {L"EnglishImperialUnits", L"Distmm", false, "StressPSI", "AreaInch,AreaFt"},
        {L"MetricSIUnits", L"Distin", false, "StressMPa,StressGPa,StressNScm,StressKgSmm,StressKgScm",
         "AreaMM,AreaCM,AreaM,AreaFt"},
        {L"MetricSIUnits", L"Distin", true, "StressPSI", "AreaInch,AreaFt"},
        {L"EnglishImperialUnits", L"Distmm", true, "StressMPa,StressGPa,StressNScm,StressKgSmm,StressKgScm",
         "AreaMM,AreaCM,AreaM,AreaFt"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(Vantrel::Text::ToUtf8(row.systemOfUnits) + (row.testLoaded ? " test" : ""));
        format(L"SystemOfUnits", row.systemOfUnits);
        format(L"DistanceFlag", row.distance);
        // The current test is replaced for each row and cleared where none is wanted, so a test
        // from the row before cannot decide the units.
        gKvTestPtr = row.testLoaded ? KvTestPtr(new KvTest) : KvTestPtr();
        EXPECT_EQ(UseImperialUnitChoices(), std::string(row.stress) == "StressPSI");
        EXPECT_EQ(entries(L"ListIdStress"), row.stress);
        EXPECT_EQ(entries(L"ListIdArea"), row.area);
        // The rate units are the same in all four cases.
        EXPECT_EQ(entries(L"ListIdRate"), "RateMinutes,RateSeconds");
    }
}

// A list that depends on a record throws when the record is gone, and does not come back empty.
// The fixed vocabulary is asked for last, while both managers are still empty.
TEST_F(ChoiceLists, AMissingRecordOrFieldMakesNoListAndNoButton) {
    m_formats.clear();
    EXPECT_THROW(button(L"ListIdStress"), BaseException);
    EXPECT_THROW(UseImperialUnitChoices(), BaseException);
    m_lines.clear();
    EXPECT_THROW(button(L"ListIdInputLines"), BaseException);
    EXPECT_TRUE(button(L"ListIdFov")) << "a fixed vocabulary needs no record";
}

// Many buttons over per-call and replaced lists: each list lives exactly as long as its last button
// (the leak checker sees the rest).
TEST_F(ChoiceLists, PerCallAndReplacedListsGoWithTheirLastButton) {
    // Fifty rounds over four ids give 200 buttons, and each request for the line lists replaces
    // the list kept before it. Earlier buttons are then the last owners of their lists.
    std::vector<SmartCountedPtr<ZendalLayoutWindow>> buttons;
    for (int round = 0; round < 50; ++round)
        for (const wchar_t* id : {L"ListIdStress", L"ListIdInputLines", L"ListIdDistance", L"ListIdOutputLines"})
            buttons.push_back(button(id));
    // The even positions are the stress and distance buttons, so the per-call lists go here. The
    // odd ones left are the input and output line buttons, most of which hold lists that were
    // replaced long ago.
    for (std::size_t index = 0; index < buttons.size(); index += 2)
        buttons[index].reset();
    for (std::size_t index = 1; index < buttons.size(); index += 2) {
        const auto kept = buttons[index].dynamicCast<FixedButton>();
        ASSERT_TRUE(kept);
        EXPECT_GE(kept->choices()->size(), 1);
        // Laying out and painting reads the entries again, so a list freed too early would be
        // touched here and reported by a memory checker.
        kept->layoutAll(12);
        m_dc->m_captions.clear();
        kept->paintContent(m_dc);
    }
}

// For a manager list the button works on the manager's own list object and not on a copy, so the
// addresses must be equal. The cast brings the instance to the same base type before the
// comparison.
TEST_F(ChoiceLists, ManagerListsGiveButtonsOverTheirManager) {
    const auto placement = button(L"ListIdLeftCenterRightNo")
                               .dynamicCast<ZendalLayoutKeyedListButton<ManagerList<LeftCenterRightNoManager>>>();
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->choices(), static_cast<ManagerList<LeftCenterRightNoManager>*>(&LeftCenterRightNoManager::instance()));
    EXPECT_EQ(placement->captionKey().text(), L"cName");
    EXPECT_EQ(placement->eventId().text(), L"Field");
}

} // namespace
