/*
 * Checks the built-in help topics, the numbering of their items and the index list that opens
 * them. The topic tests read each record from a help manager and flatten its items into plain
 * values, so that keys, control types and texts can be compared directly. The index tests install
 * that manager through the instance seam, which makes a click in the list visible as a change of
 * the manager's current help id.
 */
#include "TestPhrases.h"

#include "BaseException.h"
#include "ZendalHelpIndexManager.h"
#include "ZendalHelpManager.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Item {
    std::wstring key;
    int kind;
    std::wstring text;
};

// The items of a topic: the fields after its four own ones.
std::vector<Item> Items(ZendalHelp& topic) {
    // Starting at 4 steps over the topic's own fields: a topic of eleven fields yields the seven
    // at 4 to 10, and one with four fields or fewer yields an empty list.
    std::vector<Item> items;
    for (int f = 4; f < topic.size(); ++f) {
        const SettingsFieldPtr field = topic.at(f);
        items.push_back({field->key().toWideString(), field->controlType(), field->toWideString()});
    }
    return items;
}

// Reduces the items to their control types, so one comparison covers both the order and the number
// of items.
std::vector<int> Kinds(const std::vector<Item>& items) {
    std::vector<int> kinds;
    for (const Item& item : items)
        kinds.push_back(item.kind);
    return kinds;
}

class HelpTopics : public ::testing::Test {
protected:
    ZendalHelpManager m_help;
};

TEST_F(HelpTopics, TheSlotProcedureHoldsSevenNumberedItemsAndNextIdEight) {
    const ZendalHelpManager::RecordPtr slot = m_help.record(L"HelpIdMeasureSlot-P");
    ASSERT_NE(slot.get(), nullptr);
    EXPECT_EQ(slot->fieldText(L"HelpType"), L"HelpTypeProcedure");
    // NextId is the next unused item number, not the item count: keys cCoefId1 to cCoefId7 are
    // taken, so it stands at 8.
    EXPECT_EQ(slot->fieldText(L"NextId"), L"8");
    const std::vector<Item> items = Items(*slot);
    // Fatal on purpose, because the checks below index up to items[6].
    ASSERT_EQ(items.size(), 7u);
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].key, L"cCoefId" + std::to_wstring(i + 1));
    // The control types follow the item order: 8 goes with items[0], 9 with items[2] and 15 with
    // the four items from items[3] on.
    EXPECT_EQ(Kinds(items), (std::vector<int>{8, 10, 9, 15, 15, 15, 15}));
    EXPECT_EQ(items[0].text, L"Measuring Slots");
    EXPECT_NE(items[1].text.find(L"(which can  be arcs or straight sided)."), std::wstring::npos);
    EXPECT_EQ(items[2].text, L"To measure an slot:");
    EXPECT_EQ(items[3].text, L"Select a Video Probe from the probe toolbar.");
    EXPECT_EQ(items[6].text, L"Press Done to complete the slot measurement.");
}

TEST_F(HelpTopics, EachProcedureHasItsItemsAndEachConceptAndQuickReferenceItsTitleAndPlaceholder) {
    struct Procedure {
        const wchar_t* helpId;
        const wchar_t* title;
        // Counts the title as well, since the title is the first item. Measuring Angles has 9
        // items, so its NextId must be 10.
        std::size_t items;
    };
    const Procedure procedures[] = {
        {L"HelpIdMeasurePoint", L"Measuring Points", 7},
        {L"HelpIdMeasureLine", L"Measuring Lines", 7},
        {L"HelpIdMeasureCircle", L"Measuring Circles", 7},
        {L"HelpIdMeasureArc", L"Measuring Arcs", 8},
        {L"HelpIdMeasureDistance", L"Measuring Distances", 7},
        {L"HelpIdMeasureSlot", L"Measuring Slots", 7},
        {L"HelpIdMeasureAngle", L"Measuring Angles", 9},
        {L"HelpIdMeasureFeatures", L"Measuring Features", 13},
    };
    // Eight ids with three topics each (-P, -C and -Q) make 24. A topic outside this table would
    // pass the loop unnoticed but changes the count.
    ASSERT_EQ(m_help.count(), 24);
    for (const Procedure& procedure : procedures) {
        const std::wstring id = procedure.helpId;
        // The same assertions run for every row, so a failure has to name the help id it belongs
        // to.
        SCOPED_TRACE(Vantrel::Text::ToUtf8(id));
        const std::vector<Item> steps = Items(*m_help.record(id + L"-P"));
        ASSERT_EQ(steps.size(), procedure.items);
        EXPECT_EQ(steps[0].text, procedure.title);
        EXPECT_EQ(m_help.record(id + L"-P")->fieldText(L"NextId"), std::to_wstring(procedure.items + 1));

        const std::vector<Item> concepts = Items(*m_help.record(id + L"-C"));
        // Fatal for the whole test, not just for this row: the rows after a wrong size are not
        // checked.
        ASSERT_EQ(concepts.size(), 2u);
        EXPECT_EQ(Kinds(concepts), (std::vector<int>{8, 10}));
        EXPECT_EQ(concepts[0].text, procedure.title);
        EXPECT_EQ(concepts[1].text, L"No concepts available...");
        const std::vector<Item> quick = Items(*m_help.record(id + L"-Q"));
        ASSERT_EQ(quick.size(), 2u);
        EXPECT_EQ(quick[0].text, procedure.title);
        EXPECT_EQ(quick[1].text, L"No quick reference available...");
        EXPECT_EQ(m_help.record(id + L"-Q")->fieldText(L"HelpType"), L"HelpTypeQuickReference");
    }
}

TEST_F(HelpTopics, TheFeaturesTopicLinksTheSevenFeaturesAroundItsPicture) {
    const std::vector<Item> items = Items(*m_help.record(L"HelpIdMeasureFeatures-P"));
    ASSERT_EQ(items.size(), 13u);
    // The links are the seven items of kind 15 at positions 4 to 10. The last item has kind 15 too
    // but holds plain text.
    EXPECT_EQ(Kinds(items), (std::vector<int>{8, 10, 13, 9, 15, 15, 15, 15, 15, 15, 15, 10, 15}));
    EXPECT_EQ(items[2].text, L"MeasuringFeatures");
    EXPECT_EQ(items[3].text, L"Supported Features");
    // A link is written as the target's help id in angle brackets, the visible label, then a bare
    // closing mark. The id carries no -P, -C or -Q ending.
    EXPECT_EQ(items[4].text, L"<HelpIdMeasurePoint>Points</>");
    EXPECT_EQ(items[10].text, L"<HelpIdMeasureAngle>Angles</>");
    EXPECT_EQ(items[12].text, L"Additional details for measuring features");
    // U+00A0 is a no-break space. Replacing it with an ordinary space, here or in the topic text,
    // makes the search fail.
    EXPECT_NE(items[1].text.find(L"probed. The\u00A0selected probe will"), std::wstring::npos);
    EXPECT_NE(items[11].text.find(L"toolbar, a\u00A0probe tool\u00A0is chosen,"), std::wstring::npos);
    EXPECT_NE(items[11].text.find(L"placed is the feature list."), std::wstring::npos);
}

TEST(HelpTopic, NumbersItsItemsFromNextIdAndFailsWithoutIt) {
    ZendalHelp topic(L"HelpIdOwn", L"HelpTypeOther");
    EXPECT_EQ(topic.recordKey(), ZendalDataGuid(L"HelpIdOwn"));
    // The type decides the ending of the key: a concept gets -C, while the other type above keeps
    // the id unchanged.
    EXPECT_EQ(ZendalHelp(L"HelpIdOwn", L"HelpTypeConcept").recordKey(), ZendalDataGuid(L"HelpIdOwn-C"));
    // Asking for a key also uses it up. This call takes number 1, so the entry added next lands in
    // cCoefId2 and NextId ends at 3.
    EXPECT_EQ(topic.nextItemKey(), L"cCoefId1");
    topic.addEntry(L"entry");
    EXPECT_EQ(topic.fieldText(L"cCoefId2"), L"entry");
    EXPECT_EQ(topic.fieldText(L"NextId"), L"3");

    // A default-constructed topic has no NextId to count from, so asking for a key throws.
    ZendalHelp loaded;
    EXPECT_THROW(loaded.nextItemKey(), BaseException);
}

class HelpIndex : public ::testing::Test {
protected:
    TestPhrases m_phrases;
    ZendalHelpManager m_help;
    // Declared after the manager it points to and before the index. Members are destroyed in
    // reverse order, so the index goes first, then the seam is released, and only then does the
    // manager end.
    ZendalInstanceSeam<ZendalHelpManager>::Scoped m_useHelp{&m_help};
    ZendalHelpIndexManager m_index;
};

TEST_F(HelpIndex, ListsThePhrasesOfItsHelpIdsAndAClickMakesOneCurrent) {
    m_phrases.addGerman(L"Index", L"Inhalt");
    m_phrases.addGerman(L"HelpIdMeasureSlot", L"Nuten messen");
    // A list window reaches the index through the mix-in only.
    ZendalListView& view = m_index;
    EXPECT_EQ(view.rowCount(), 8);
    EXPECT_EQ(view.columnCount(), 1);
    EXPECT_EQ(view.columnWidth(0), 200);
    EXPECT_EQ(view.columnHeader(0), L"Inhalt");
    EXPECT_EQ(view.cellText(0, 6, 0), L"Nuten messen");
    // Only the slot topic and the header were given phrases, so row 0 shows the text for a missing
    // phrase.
    EXPECT_EQ(view.cellText(0, 0, 0), L"Text Not Found");

    EXPECT_TRUE(m_help.currentHelpId().isEmpty());
    view.cellClicked(0, 0, 1);
    EXPECT_EQ(m_help.currentHelpId(), ZendalDataGuid(L"HelpIdMeasureFeatures"));
    view.cellClicked(0, 7, 0);
    EXPECT_EQ(m_help.currentHelpId(), ZendalDataGuid(L"HelpIdMeasureAngle"));

    // Valid rows are 0 to 7, so 8 and -1 are the nearest values outside. The rejected click must
    // leave the current help id as the last good click set it.
    EXPECT_THROW(view.cellText(0, 8, 0), BaseException);
    EXPECT_THROW(view.cellClicked(0, -1, 1), BaseException);
    EXPECT_EQ(m_help.currentHelpId(), ZendalDataGuid(L"HelpIdMeasureAngle"));
}

TEST_F(HelpIndex, HasAGreyHeaderAScrollMarkerAndNoShading) {
    ZendalListView& view = m_index;
    const ListViewColour header = view.headerColour(-1);
    // Comparing the three components as one vector makes a failure print the whole colour.
    EXPECT_EQ((std::vector<int>{header.m_red, header.m_green, header.m_blue}),
              (std::vector<int>{196, 196, 196}));
    const ListViewColour empty = view.cellTextColour(-1, -1);
    EXPECT_EQ((std::vector<int>{empty.m_red, empty.m_green, empty.m_blue}), (std::vector<int>{0, 0, 255}));
    const ListViewColour mark = view.checkMarkColour();
    EXPECT_EQ((std::vector<int>{mark.m_red, mark.m_green, mark.m_blue}), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(view.hasHeaderRow());
    EXPECT_TRUE(view.showsScrollIndicator());
    EXPECT_FALSE(view.shadesAlternateRows());
}

} // namespace
