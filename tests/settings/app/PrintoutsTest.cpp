/*
 * Pins down the printout settings: their default fields, the readers that answer from them, and
 * what a save and load does to old, current and broken records. The expected table of default
 * fields serves both the in-memory test and the file tests, which compare whole rows through
 * FieldRows. The file tests change one manager, save it and load into a fresh one, so whatever the
 * second holds came from the file or from its own defaults.
 */
#include "RecordFieldTable.h"
#include "SettingsFileFixture.h"

#include "BaseException.h"
#include "PrintoutsManager.h"
#include "QuorbitSoundManager.h"
#include "QuorbitWarningMessageManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const std::wstring kYesNo = L"FF26557B-8383-4E66-B422-656FFDD7EAEB";
const std::wstring kPlace = L"ListIdLeftCenterRightNo";

// Columns are key, value, control type, list id, maximum length and text type. The rows are
// compared in sequence, so their order is part of the expectation: the fourth custom text comes
// after the seventh, and PrinterName is last, which the file tests rely on.
const std::vector<FieldRow> kDefaultFields = {
    {L"cId", L"PrintoutsSettings", 0, L"", 0, 0},
    {L"PrintReportHeader", L"Yes", 5, kYesNo, 0, 0},
    {L"PrintColumnHeader", L"Yes", 5, kYesNo, 0, 0},
    {L"PrintGridLines", L"Yes", 5, kYesNo, 0, 0},
    {L"PrintPartName", L"PrintNo", 0, kPlace, 0, 0},
    {L"PrintBitmapHeader", L"PrintCenter", 5, kPlace, 0, 0},
    {L"PrintBitmapFooter", L"PrintNo", 5, kPlace, 0, 0},
    {L"PrintUserName", L"PrintLeft", 5, kPlace, 0, 0},
    {L"PrintDateTime", L"PrintRight", 5, kPlace, 0, 0},
    {L"PrintPartViewWithData", L"PrintNo", 0, L"ListIdTopBottomNo", 0, 0},
    {L"PrintPageNumber-zodi", L"Yes", 5, kYesNo, 0, 0},
    {L"PrintPartViewHeight", L"PrintPartView100", 0, L"ListIdPartViewHeight", 0, 0},
    {L"PrintCustom1", L"", 16, L"", 80, 0},
    {L"PrintCustom2", L"", 16, L"", 80, 0},
    {L"PrintoutCustom3-zodi", L"", 16, L"", 80, 0},
    {L"PrintoutCustom5-zodi", L"", 16, L"", 80, 0},
    {L"PrintoutCustom6-zodi", L"", 16, L"", 80, 0},
    {L"PrintoutCustom7-zodi", L"", 16, L"", 80, 0},
    {L"PrintoutCustom4-zodi", L"", 16, L"", 80, 0},
    {L"PrinterName", L"NoPrinter", 5, L"ListPrinterNames", 0, 0},
};

const wchar_t* const kLaterCustomTexts[] = {L"PrintoutCustom5-zodi", L"PrintoutCustom6-zodi",
                                            L"PrintoutCustom7-zodi"};

TEST(Printouts, DefaultsPrintTheLogoCentredUserLeftDateRightAndNoCustomLines) {
    PrintoutsManager printouts;
    EXPECT_EQ(printouts.elementName(), L"printoutsSettingsManager");
    ASSERT_EQ(printouts.size(), 1);
    EXPECT_EQ(printouts.printouts()->elementName(), L"printoutsSettings");
    EXPECT_EQ(printouts.printouts()->recordKey(), ZendalDataGuid(L"PrintoutsSettings"));
    EXPECT_EQ(FieldRows(*printouts.printouts()), kDefaultFields);

    EXPECT_TRUE(printouts.isOn(L"PrintColumnHeader"));
    EXPECT_TRUE(printouts.isOn(L"PrintGridLines"));
    EXPECT_TRUE(printouts.isOn(L"PrintPageNumber-zodi"));
    EXPECT_TRUE(printouts.customHeaderLines().empty());
}

TEST(Printouts, CustomHeaderLinesComeInTheOrderOneToThreeThenFiveToSevenAndBlanksCount) {
    PrintoutsManager printouts;
    const PrintoutsManager::RecordPtr record = printouts.printouts();
    // The texts are set in reverse so that the result cannot owe its order to the calls. The
    // second and sixth stay empty and drop out, the fourth is never a header line, and the three
    // blanks of the third count as text, which leaves four lines.
    record->setFieldText(L"PrintoutCustom7-zodi", L"seven");
    record->setFieldText(L"PrintoutCustom5-zodi", L"five");
    record->setFieldText(L"PrintoutCustom4-zodi", L"footer, not a header line");
    record->setFieldText(L"PrintoutCustom3-zodi", L"   ");
    record->setFieldText(L"PrintCustom1", L"Run [Peak load]");
    EXPECT_EQ(printouts.customHeaderLines(),
              (std::vector<std::wstring>{L"Run [Peak load]", L"   ", L"five", L"seven"}));
}

TEST(Printouts, SwitchesAndPlacementsCompareTheWholeTextExactly) {
    PrintoutsManager printouts;
    // Near misses of the one text that means on: another word, another case, a trailing blank and
    // nothing at all.
    for (const wchar_t* text : {L"No", L"yes", L"Yes ", L""}) {
        printouts.printouts()->setFieldText(L"PrintColumnHeader", text);
        EXPECT_FALSE(printouts.isOn(L"PrintColumnHeader")) << testing::PrintToString(std::wstring(text));
    }
    for (const wchar_t* placed : {L"PrintLeft", L"PrintCenter", L"PrintRight"})
        EXPECT_TRUE(PrintoutsManager::isPlaced(placed));
    for (const wchar_t* notPlaced : {L"PrintNo", L"printleft", L"PrintTop", L""})
        EXPECT_FALSE(PrintoutsManager::isPlaced(notPlaced));
}

TEST(Printouts, ReadersOfAnEmptyCatalogueOrAMissingFieldThrow) {
    PrintoutsManager printouts;
    // One missing field makes the whole read throw, although the other custom texts are still
    // there.
    printouts.printouts()->removeKey(L"PrintoutCustom6-zodi");
    EXPECT_THROW(printouts.customHeaderLines(), BaseException);
    printouts.clear();
    // With the record gone the reader fails on the null record pointer. The try block stands in
    // for EXPECT_THROW because the message is checked too.
    try {
        printouts.isOn(L"PrintGridLines");
        FAIL() << "no exception";
    } catch (const BaseException& error) {
        EXPECT_STREQ(error.message(), "operator->() NULL PTR");
    }
}

class PrintoutsFile : public SettingsFileTest {
protected:
    // A record as a settings file written before the fifth to seventh custom texts and the printer name
    // holds it, with a custom text stored longer than 80.
    static void MakeOld(PrintoutsManager& manager) {
        const PrintoutsManager::RecordPtr record = manager.printouts();
        for (const wchar_t* key : kLaterCustomTexts)
            record->removeKey(key);
        record->removeKey(L"PrinterName");
        // Both lengths lie above 80, so the load has to bring them down, not merely fill in
        // missing ones.
        record->atKey(L"PrintCustom1")->setMaxLen(200);
        record->atKey(L"PrintoutCustom4-zodi")->setMaxLen(500);
        record->setFieldText(L"PrintCustom2", L"kept");
    }
};

TEST_F(PrintoutsFile, AnOldRecordGainsTheLaterCustomTextsAndThePrinterWithLength80) {
    PrintoutsManager stored;
    MakeOld(stored);
    ASSERT_TRUE(Save(stored));

    PrintoutsManager loaded;
    ASSERT_TRUE(Load(loaded));
    std::vector<FieldRow> rows = FieldRows(*loaded.printouts());
    // MakeOld took four of the 20 fields away, so 16 come from the file and the load adds four at
    // the end.
    ASSERT_EQ(rows.size(), 20u);
    // The stored fields in file order, then the three custom texts, then the printer.
    const std::vector<FieldRow> added(rows.end() - 4, rows.end());
    EXPECT_EQ(added, (std::vector<FieldRow>{{L"PrintoutCustom5-zodi", L"", 16, L"", 80, 0},
                                            {L"PrintoutCustom6-zodi", L"", 16, L"", 80, 0},
                                            {L"PrintoutCustom7-zodi", L"", 16, L"", 80, 0},
                                            {L"PrinterName", L"NoPrinter", 5, L"ListPrinterNames", 0, 0}}));
    // All seven custom texts have "Custom" in their key, among them the two that were stored with
    // 200 and 500.
    for (const FieldRow& row : rows) {
        if (row.key.find(L"Custom") == std::wstring::npos)
            continue;
        EXPECT_EQ(row.maxLen, 80) << testing::PrintToString(row.key);
    }
    EXPECT_EQ(loaded.printouts()->fieldText(L"PrintCustom2"), L"kept");

    // Saved again, the file holds all 20 fields and reads back unchanged.
    ASSERT_TRUE(Save(loaded));
    PrintoutsManager again;
    ASSERT_TRUE(Load(again));
    EXPECT_EQ(FieldRows(*again.printouts()), rows);
}

TEST_F(PrintoutsFile, ACurrentRecordReadsBackAsSavedWithEveryCustomTextAt80) {
    PrintoutsManager stored;
    // Here the stored length is too short instead of too long; the expected rows below still carry
    // 80, so the load sets the length rather than only capping it.
    stored.printouts()->atKey(L"PrintoutCustom6-zodi")->setMaxLen(10);
    stored.printouts()->setFieldText(L"PrinterName", L"Lab printer");
    ASSERT_TRUE(Save(stored));

    PrintoutsManager loaded;
    ASSERT_TRUE(Load(loaded));
    std::vector<FieldRow> expected = kDefaultFields;
    // PrinterName is the last default row, and its value is the one difference expected after the
    // load.
    expected.back().value = L"Lab printer";
    EXPECT_EQ(FieldRows(*loaded.printouts()), expected);
}

// The record's own update throws on a section that holds the fifth custom text without the sixth. That
// section alone fails: the sections beside it load, the printouts keep their defaults, and the load as a
// whole answers false so the file is not written over at exit.
TEST_F(PrintoutsFile, ARecordThatThrowsWhileLoadingFailsOnlyItsOwnSection) {
    {
        QuorbitSoundManager sounds;
        sounds.record(QuorbitSoundManager::kTestPassKey)->setFieldText(QuorbitSound::kEnabledKey, L"Yes");
        PrintoutsManager printouts;
        // The fifth text stays while the sixth goes, which is the combination the update throws
        // on. MakeOld removes all three later texts together and so loads without trouble.
        printouts.printouts()->removeKey(L"PrintoutCustom6-zodi");
        printouts.printouts()->setFieldText(L"PrintCustom1", L"lost with its section");
        QuorbitWarningMessageManager messages;
        messages.at(0)->setFieldText(QuorbitWarningMessage::kEnabledKey, L"No");
        ASSERT_TRUE(Save(sounds, printouts, messages));
    }

    QuorbitSoundManager sounds;
    PrintoutsManager printouts;
    QuorbitWarningMessageManager messages;
    ZendalSettingsManager settings;
    // The printouts stand between the two other sections, in the file as in this list. The
    // messages can load only if the loop goes on after the failure, and the sounds only if what
    // was loaded before it is kept.
    settings.append(&sounds);
    settings.append(&printouts);
    settings.append(&messages);
    EXPECT_FALSE(settings.load(kSettingsName));
    EXPECT_TRUE(settings.existingFileFailedToLoad());

    EXPECT_TRUE(sounds.isSoundEnabled(ZendalDataGuid(QuorbitSoundManager::kTestPassKey)));
    EXPECT_EQ(messages.at(0)->fieldText(QuorbitWarningMessage::kEnabledKey), L"No");
    ASSERT_EQ(printouts.size(), 1);
    // Comparing all rows also shows that the text stored in PrintCustom1 did not slip in before
    // the record failed.
    EXPECT_EQ(FieldRows(*printouts.printouts()), kDefaultFields);
    EXPECT_NE(mainLogText().find(L"a section could not be loaded"), std::wstring::npos);
}

} // namespace
