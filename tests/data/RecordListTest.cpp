/*
 * Checks the lists that keep counted pointers both in order and by key, the string fields stored
 * in them, and how both are read from XML. Many tests parse a short document into a Tree, pass one
 * of its elements to load() and read back values, order, keys and module version. A record holds
 * fields under names such as cId, and a manager holds records, keyed after a load by the text of
 * their cId. The two test lists override the load hooks, mostly to count calls. The watched stamp
 * is shared by all fields, so tests compare it before and after a step and never with a fixed
 * number.
 */
#include "WatchedValues.h"
#include "XMLElement.h"
#include "XMLReadFunctions.h"
#include "ZendalDataListOrderedAndKeyedSerialized.h"
#include "ZendalDataUnicodeStringByCoalition.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextManager.h"
#include "ZendiXML.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Field = ZendalDataUnicodeStringByCoalition;
using FieldPtr = SmartCountedPtr<Field>;

// A new record already holds two fields, cId at index 0 and cName at index 1. The sizes and
// indexes expected below count them, so another field in the constructor would shift those
// numbers.
class TestRecord : public ZendalDataListOrderedAndKeyedSerialized<ZendalDataGuid, FieldPtr, Field> {
public:
    TestRecord() {
        add(L"cId", FieldPtr(new Field(L"cId", L"", 0)));
        add(L"cName", FieldPtr(new Field(L"cName", L"Default", 0)));
    }
    std::wstring elementName() const override { return L"testRecord"; }
    void keepSortedByKey() { setKeepSorted(true); }

    // Returning true asks for another step on the same field. The flag makes the second question
    // about cName answer false, which ends its steps; it is not reset, so a record gives the extra
    // step just once in its life.
    bool upgradeStep(FieldPtr& field) override {
        ++m_upgradeSteps;
        if (field->key().text() != L"cName" || m_askedAgain)
            return false;
        m_askedAgain = true; // cName takes two steps
        return true;
    }
    // Runs once for each field, however many steps upgradeStep() asked for.
    void upgrade(FieldPtr&) override { ++m_upgrades; }
    int m_upgradeSteps = 0;
    int m_upgrades = 0;
    bool m_askedAgain = false;
};
using RecordPtr = SmartCountedPtr<TestRecord>;

class TestManager : public ZendalDataListOrderedAndKeyedSerialized<ZendalDataGuid, RecordPtr, TestRecord> {
public:
    // load() looks for an element of this name, starting at the one it is given and going on
    // through its later siblings. It does not go down into children.
    std::wstring elementName() const override { return L"testManager"; }
    // Decides what a failed child means: true ends the reading but keeps the records read so far
    // and lets load() succeed, false fails the whole load and brings the old contents back.
    bool childFailed(XMLElement*) override { return m_skipRestOnFailure; }
    void afterLoad() override { ++m_afterLoads; }
    // The same switch as TestRecord's, with another order as its result: fields sort by their key,
    // records by the text their key translates to.
    void keepSortedByText() { setKeepSorted(true); }
    bool m_skipRestOnFailure = false;
    int m_afterLoads = 0;
};

// Parses a document and keeps its tree.
struct Tree {
    // The byte order mark goes in front of the text, and the length passed on counts UTF-16 units,
    // mark included. Ownership is taken of what restoreOrder() returns, not of parse()'s result.
    // The document and the reader end with this constructor, while the tree is used long after.
    explicit Tree(const std::u16string& text) {
        const std::u16string document = u"\xFEFF" + text;
        ZendiXML reader(document.data(), static_cast<std::int32_t>(document.size()));
        XMLElement* const tree = reader.parse();
        root.reset(reader.restoreOrder(tree));
    }
    std::unique_ptr<XMLElement> root;
};

// For keys that are present only: atKey() answers a missing key with an empty pointer, and using
// that throws. The record is not const because the lookup can add an entry.
std::wstring Value(TestRecord& record, const wchar_t* key) {
    return record.atKey(key)->toWideString();
}

// After such a lookup the two lists disagree: containsKey() says true, yet there is no element and
// no index. A caller that wants to test for a key must therefore do so before it calls atKey().
TEST(ZendalDataListOrderedAndKeyed, AtKeyOfAMissingKeyLeavesAnEmptyEntryOnlyInTheKeyedList) {
    TestRecord record;
    EXPECT_EQ(record.atKey(L"nothing").get(), nullptr);
    EXPECT_TRUE(record.containsKey(L"nothing"));
    EXPECT_EQ(record.size(), 2);
    EXPECT_EQ(record.indexOfKey(L"nothing"), -1);
}

TEST(ZendalDataListOrderedAndKeyed, KeepSortedOrdersByKeyOnTheNextRead) {
    for (const bool sorted : {true, false}) {
        TestRecord record;
        // Takes out the two fields of the constructor, so that indexes 0 and 2 are the ends of the
        // three added here.
        record.clear();
        if (sorted)
            record.keepSortedByKey();
        for (const wchar_t* key : {L"C", L"A", L"B"})
            record.add(key, FieldPtr(new Field(key, L"", 0)));
        // Added as C, A, B: sorted they read A, B, C, unsorted they keep the order of adding,
        // which puts C first and B last.
        EXPECT_EQ(record.at(0)->key().text(), sorted ? L"A" : L"C");
        EXPECT_EQ(record.at(2)->key().text(), sorted ? L"C" : L"B");
    }
}

TEST(ZendalDataListOrderedAndKeyed, RemovingReplacingAndInserting) {
    TestRecord record;
    record.insertAt(L"first", FieldPtr(new Field(L"first", L"1", 0)), 0);
    EXPECT_EQ(record.at(0)->key().text(), L"first");
    // The insertion at 0 moved cId to 1 and cName to 2.
    EXPECT_EQ(record.indexOfKey(L"cName"), 2);

    // A replacement keeps its place in the order and is seen through both the index and the key.
    // With an unknown key nothing is replaced and nothing is added.
    record.replace(L"cName", FieldPtr(new Field(L"cName", L"replaced", 0)));
    EXPECT_EQ(record.at(2)->toWideString(), L"replaced");
    EXPECT_EQ(Value(record, L"cName"), L"replaced");
    record.replace(L"unknown", FieldPtr(new Field(L"unknown", L"x", 0)));
    EXPECT_FALSE(record.containsKey(L"unknown"));

    record.removeKey(L"cId");
    EXPECT_FALSE(record.containsKey(L"cId"));
    EXPECT_EQ(record.size(), 2);
    // Removal by index has to drop the key as well, or the keyed list would go on holding the
    // element.
    record.removeAt(0);
    EXPECT_FALSE(record.containsKey(L"first"));
    EXPECT_EQ(record.size(), 1);

    ZendalDataListOrdered<FieldPtr> ordered;
    ordered.append(FieldPtr(new Field(L"k", L"", 0)));
    // With one element the valid index is 0. Removing at 1 or -1 does nothing, whereas reading at
    // 1 throws.
    ordered.removeAt(1);
    ordered.removeAt(-1);
    EXPECT_EQ(ordered.size(), 1);
    EXPECT_THROW(ordered.at(1), BaseException);
}

TEST(ZendalDataListOrderedAndKeyed, AnEmptyElementThrowsWhenItsKeyIsNeeded) {
    TestRecord record;
    record.add(L"hole", FieldPtr());
    // The empty element sits at index 2, behind the two fields of the constructor. Removing it by
    // index needs its key, which only the element itself could give.
    EXPECT_THROW(record.removeAt(2), BaseException);
    record.keepSortedByKey();
    record.add(L"other", FieldPtr(new Field(L"other", L"", 0)));
    // Sorting waits for a read, so neither add() fails; the throw comes from at(), when the sort
    // asks the empty element for its key.
    EXPECT_THROW(record.at(0), BaseException);
}

TEST(ZendalDataUnicodeStringByCoalition, LoadsChildrenInAnyOrderWithDefaultsForTheMissing) {
    const Tree inOrder(u"<cName><data>Test 1</data><controlType>3</controlType><maxLen>0</maxLen></cName>");
    // The same values in another order, with an element the field does not know, which is passed
    // over.
    const Tree shuffled(u"<cName><other>x</other><maxLen>0</maxLen><controlType>3</controlType>"
                        u"<data>Test 1</data></cName>");
    for (const Tree* tree : {&inOrder, &shuffled}) {
        Field field;
        ASSERT_TRUE(field.load(tree->root.get()));
        // The key comes from the name of the element itself, not from a child.
        EXPECT_EQ(field.key().text(), L"cName");
        EXPECT_EQ(field.toWideString(), L"Test 1");
        EXPECT_EQ(field.controlType(), 3);
        EXPECT_EQ(field.maxLen(), 0);
        EXPECT_EQ(field.textType(), 2);
    }

    const Tree bare(u"<cEmpty></cEmpty>");
    // Starts with a value, a control type and flags, to show that a load puts defaults in place of
    // what the document leaves out and lets nothing old through. The defaults are not all 0:
    // maxLen becomes 500 and textType 2.
    Field field(L"x", L"old value", 5);
    field.setFlags(9);
    ASSERT_TRUE(field.load(bare.root.get()));
    EXPECT_EQ(field.toWideString(), L"");
    EXPECT_EQ(field.controlType(), 0);
    EXPECT_EQ(field.maxLen(), 500);
    EXPECT_EQ(field.textType(), 2);
    EXPECT_EQ(field.flags(), 0);
    EXPECT_FALSE(field.load(nullptr));

    // Entities in the data are decoded, and plain quotes pass through as they are. The text "bad"
    // is no number, so extraData reads as 0 and the load still succeeds.
    const Tree allAttributes(u"<k><data>v &lt;&amp; \"'&gt;</data><listId>L</listId><textType>4</textType>"
                             u"<coefficientLoadType>5</coefficientLoadType><flags>6</flags>"
                             u"<extraData>bad</extraData><extraStr>s</extraStr><enabled>E</enabled></k>");
    ASSERT_TRUE(field.load(allAttributes.root.get()));
    EXPECT_EQ(field.toWideString(), L"v <& \"'>");
    EXPECT_EQ(field.listId().text(), L"L");
    EXPECT_EQ(field.textType(), 4);
    EXPECT_EQ(field.coefficientLoadType(), 5);
    EXPECT_EQ(field.flags(), 6);
    EXPECT_EQ(field.extraData(), 0);
    EXPECT_EQ(field.extraStr(), L"s");
    EXPECT_EQ(field.enabled().text(), L"E");
}

TEST(ZendalDataUnicodeStringByCoalition, ConstructorsSetKindListAndLengths) {
    // A field made without arguments differs from one loaded without children: control type 1 and
    // maxLen 0 here, 0 and 500 there.
    const Field fromXml;
    EXPECT_EQ(fromXml.controlType(), 1);
    EXPECT_EQ(fromXml.maxLen(), 0);
    // The type of the fourth argument picks the constructor: a text is the list's id, a
    // ZendalDataNumber4 the greatest length. That is why the 64 below is wrapped.
    const Field withList(L"cUnit", L"UnitsMM", 4, L"UnitsDistance");
    EXPECT_EQ(withList.toWideString(), L"UnitsMM");
    EXPECT_EQ(withList.listId().text(), L"UnitsDistance");
    EXPECT_EQ(withList.textType(), 0);
    const Field full(L"cName", L"n", 2, ZendalDataNumber4(64), 3, 7);
    EXPECT_EQ(full.maxLen(), 64);
    EXPECT_EQ(full.textType(), 3);
    EXPECT_EQ(full.coefficientLoadType(), 7);
    EXPECT_EQ(full.typeName(), L"string");
}

// Every way a field's value changes moves the stamp once the field is watched, and none does before; a
// copy is a field of its own, unwatched. Every one counts as a write of the value, watched or not.
TEST(ZendalDataUnicodeStringByCoalition, AWatchedFieldMovesTheWatchedStampWithEveryChangeOfItsValue) {
    const Tree stored(u"<cName><data>loaded</data></cName>");
    const Field other(L"cName", L"assigned", 0);
    using Write = std::pair<const char*, std::function<void(Field&)>>;
    // A new way to change a field's value belongs in this table. Each entry must be fit to run
    // twice on one field, as the loop does. The last one calls through ZendalData&, so it passes
    // only if the call on the base reaches the field's own counting.
    const std::vector<Write> writes = {
        {"fromWideString", [](Field& field) { field.fromWideString(L"text"); }},
        {"setDouble", [](Field& field) { field.setDouble(2.5); }},
        {"fromInt", [](Field& field) { field.fromInt(3); }},
        {"fromBool", [](Field& field) { field.fromBool(true); }},
        {"fromInt64", [](Field& field) { field.fromInt64(4); }},
        {"load", [&stored](Field& field) { field.load(stored.root.get()); }},
        {"assignment", [&other](Field& field) { field = other; }},
        {"moving assignment", [](Field& field) { field = Field(L"cName", L"moved", 0); }},
        {"the base's write", [](Field& field) { static_cast<ZendalData&>(field).fromWideString(L"base"); }},
    };
    for (const auto& [what, write] : writes) {
        Field field(L"cName", L"value", 0);
        std::uint64_t before = WatchedValues::stamp();
        const std::uint64_t writes = field.valueWrites();
        // First run, unwatched: the count of writes has to rise while the stamp stands still.
        write(field);
        EXPECT_EQ(WatchedValues::stamp(), before) << what << " of an unwatched field";
        EXPECT_GT(field.valueWrites(), writes) << what << " counted";
        field.watch();
        // Read again after watch(), so that a move made by watch() itself could not be taken for
        // one made by the write.
        before = WatchedValues::stamp();
        // The first run already left this same value in the field, so the stamp must move even
        // when a write brings nothing new. "text" is written over "text", for example.
        write(field);
        EXPECT_GT(WatchedValues::stamp(), before) << what;
    }

    auto watched = std::make_unique<Field>(L"cName", L"value", 0);
    watched->watch();
    // Copied from a watched field, yet the copy takes the value without the watch.
    Field copy(*watched);
    std::uint64_t before = WatchedValues::stamp();
    copy.fromWideString(L"changed");
    EXPECT_EQ(WatchedValues::stamp(), before) << "a copy";
    // The stamp stands for values only, so a change of the text type leaves it alone.
    watched->setTextType(4);
    EXPECT_EQ(WatchedValues::stamp(), before) << "an attribute";
    // Destroying a watched field counts as a change, so whoever compares stamps learns that a
    // value it read may be gone.
    watched.reset();
    EXPECT_GT(WatchedValues::stamp(), before) << "the end of a watched field";
}

// The records come as B, then A, so that document order and key order differ. The element before
// testManager and the line ends between the children must not disturb the load.
const char16_t kManagerXml[] =
    u"<outer><skipped>1</skipped><testManager>\r\n<moduleVersion>3</moduleVersion>\r\n"
    u"<testRecord><moduleVersion>3</moduleVersion><cId><data>B</data></cId>"
    u"<cName><data>Bee</data></cName></testRecord>\r\n"
    u"<testRecord><moduleVersion>3</moduleVersion><cId><data>A</data></cId>"
    u"<cName><data>Ay</data></cName></testRecord>\r\n"
    u"</testManager></outer>";

// An assigned field holds everything of the other, whatever it held before: the same texts, other texts of
// the same lengths, none, or itself; and the assignment counts as a write of the value every time.
TEST(ZendalDataUnicodeStringByCoalition, AnAssignedFieldTakesEverythingOfTheOther) {
    // No attribute is left at 0 or empty, so one that the assignment forgets shows up against the
    // empty target.
    Field source(L"cKey", L"value", 5, ZendalDataNumber4(40), 13, 2);
    source.setListId(L"ListA");
    source.setFlags(3);
    source.setExtraData(7);
    source.setExtraStr(L"=a+b");
    source.setEnabled(L"cOn");
    // Turns all compared attributes into texts, so that one comparison covers them. An attribute
    // added to the field is tested only once it is listed here too.
    const auto holds = [](const Field& field) {
        return std::vector<std::wstring>{field.key().text(),
                                         field.toWideString(),
                                         field.listId().text(),
                                         std::to_wstring(field.controlType()),
                                         std::to_wstring(field.maxLen()),
                                         std::to_wstring(field.textType()),
                                         std::to_wstring(field.coefficientLoadType()),
                                         std::to_wstring(field.flags()),
                                         std::to_wstring(field.extraData()),
                                         field.extraStr(),
                                         field.enabled().text()};
    };
    Field same(source);
    // Same lengths as the source throughout, such as cYek for cKey, so an assignment that compared
    // lengths alone and skipped equal ones would be caught.
    Field other(L"cYek", L"eulav", 1, ZendalDataNumber4(41), 12, 1);
    other.setListId(L"ListB");
    other.setExtraStr(L"=b+a");
    other.setEnabled(L"cNo");
    Field empty;
    // The last target is the source itself: its contents must survive, and its count of writes
    // must still rise.
    for (Field* target : {&same, &other, &empty, &source}) {
        const std::uint64_t writes = target->valueWrites();
        *target = source;
        EXPECT_EQ(holds(*target), holds(source));
        EXPECT_GT(target->valueWrites(), writes);
    }
    other.fromWideString(L"changed");
    EXPECT_EQ(source.toWideString(), L"value") << "the assigned field holds texts of its own";
}

TEST(ZendalDataListOrderedAndKeyedSerialized, AManagerLoadsItsRecordsInOrderKeyedByTheirId) {
    const Tree tree(kManagerXml);
    TestManager manager;
    // A successful load replaces the contents, so this record and its key must be gone afterwards.
    manager.add(L"stale", RecordPtr(new TestRecord));
    // The first child is the "skipped" element; the load moves on from it to the testManager
    // beside it.
    ASSERT_TRUE(manager.load(tree.root->firstChild()));
    ASSERT_EQ(manager.size(), 2);
    EXPECT_FALSE(manager.containsKey(L"stale"));
    EXPECT_EQ(Value(*manager.at(0), L"cId"), L"B");
    EXPECT_EQ(Value(*manager.at(1), L"cName"), L"Ay");
    EXPECT_EQ(Value(*manager.atKey(L"A"), L"cName"), L"Ay");
    EXPECT_EQ(manager.moduleVersion(), 3);
    EXPECT_EQ(manager.m_afterLoads, 1);

    TestManager elsewhere;
    // Starting at "outer" fails although a testManager lies inside it, because the search stays
    // among siblings.
    EXPECT_FALSE(elsewhere.load(tree.root.get()));
    EXPECT_FALSE(elsewhere.load(nullptr));
}

TEST(ZendalDataListOrderedAndKeyedSerialized, WithoutModuleVersionTheFirstChildIsARecord) {
    const Tree tree(u"<testManager><testRecord><cId><data>X</data></cId></testRecord></testManager>");
    TestManager manager;
    // With no version in the document the one already set stays, so 7 is expected after both
    // loads.
    manager.setModuleVersion(7);
    ASSERT_TRUE(manager.load(tree.root.get()));
    EXPECT_EQ(manager.moduleVersion(), 7);
    ASSERT_EQ(manager.size(), 1);
    EXPECT_TRUE(manager.containsKey(L"X"));

    const Tree empty(u"<testManager></testManager>");
    // An element without children is a valid, empty list: the load succeeds and clears the record
    // X from before.
    EXPECT_TRUE(manager.load(empty.root.get()));
    EXPECT_EQ(manager.size(), 0);
    EXPECT_EQ(manager.moduleVersion(), 7);
}

TEST(ZendalDataListOrderedAndKeyedSerialized, OldVersionsRunTheUpgradeHooksForEachField) {
    // Version 2 is older than the 3 a new list starts with, which is what makes the hooks run.
    // cOther is not among the constructor's fields but is loaded as one, so there are three fields
    // to upgrade.
    const Tree tree(u"<testRecord><moduleVersion>2</moduleVersion><cId><data>1</data></cId>"
                    u"<cName><data>n</data></cName><cOther></cOther></testRecord>");
    TestRecord record;
    ASSERT_TRUE(record.load(tree.root.get()));
    EXPECT_TRUE(record.isOldVersion());
    EXPECT_EQ(record.m_upgrades, 3);
    EXPECT_EQ(record.m_upgradeSteps, 4); // one for each field, one more while cName asks again
    EXPECT_EQ(record.recordKey().text(), L"1");
}

TEST(ZendalDataListOrderedAndKeyedSerialized, RecordKeyNeedsTheIdField) {
    TestRecord record;
    record.removeKey(L"cId");
    // A record takes its key from its cId field, and without that it throws rather than answer an
    // empty key. The manager below has no such field and simply gives an empty key and sort text.
    EXPECT_THROW(record.recordKey(), BaseException);
    TestManager manager;
    EXPECT_TRUE(manager.recordKey().isEmpty());
    EXPECT_EQ(manager.sortText(), L"");
}

TEST(ZendalDataListOrderedAndKeyedSerialized, RecordsSortByTheTranslatedTextOfTheirKey) {
    ZendiTextManager texts;
    const SmartCountedPtr<ZendiTextLanguagePhraseList> english(
        new ZendiTextLanguagePhraseList(L"en", L"English"));
    // The texts run against the keys: k1 comes before k2, but Zulu after Alpha. The order
    // therefore shows which of them was compared.
    english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(L"k1", L"Zulu", L"")));
    english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(L"k2", L"Alpha", L"")));
    texts.addLanguageList(english);
    // Declared after texts and so destroyed before it, which keeps the seam from pointing at a
    // text manager that is gone.
    ZendalInstanceSeam<ZendiTextManager>::Scoped use(&texts);

    TestManager manager;
    manager.keepSortedByText();
    for (const wchar_t* id : {L"k1", L"k2"}) {
        RecordPtr record(new TestRecord);
        // Sets the id inside the record too. add() takes the key as given, but the sort asks the
        // record, which reads its cId.
        record->atKey(L"cId")->fromWideString(id);
        manager.add(id, record);
    }
    EXPECT_EQ(manager.at(0)->sortText(), L"Alpha");
    EXPECT_EQ(manager.at(1)->recordKey().text(), L"k1");
}

TEST(ZendalDataListOrderedAndKeyedSerialized, AListFlaggedForSortingSortsAtItsNextReadAndStaysSorted) {
    ZendiTextManager texts;
    const SmartCountedPtr<ZendiTextLanguagePhraseList> english(
        new ZendiTextLanguagePhraseList(L"en", L"English"));
    for (const auto& [key, text] : {std::pair{L"k1", L"Zulu"}, {L"k2", L"Alpha"}, {L"k3", L"Mike"}})
        english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, text, L"")));
    texts.addLanguageList(english);
    ZendalInstanceSeam<ZendiTextManager>::Scoped use(&texts);

    TestManager manager;
    const auto add = [&manager](const wchar_t* id) {
        RecordPtr record(new TestRecord);
        record->atKey(L"cId")->fromWideString(id);
        manager.add(id, record);
    };
    add(L"k1");
    add(L"k2");
    EXPECT_EQ(manager.at(0)->recordKey().text(), L"k1") << "insertion order until flagged";
    // Flagging also switches keepSorted on, so the order holds for later additions and not just
    // for one sort.
    manager.flagForSorting();
    EXPECT_TRUE(manager.keepSorted());
    EXPECT_EQ(manager.at(0)->recordKey().text(), L"k2");
    // Mike falls between Alpha and Zulu, so the order becomes k2, k3, k1 without flagging again.
    add(L"k3");
    EXPECT_EQ(manager.at(1)->recordKey().text(), L"k3") << "a later record takes its place by name";
    EXPECT_EQ(manager.at(2)->recordKey().text(), L"k1");
}

TEST(ZendalDataListOrderedAndKeyedSerialized, AFailingChildEndsTheLoadUnlessTheListSkipsTheRest) {
    // The second record has no element of its name among its siblings... the record's own load fails.
    const Tree tree(u"<testManager><moduleVersion>3</moduleVersion>"
                    u"<testRecord><cId><data>A</data></cId></testRecord><stranger>1</stranger>"
                    u"<testRecord><cId><data>C</data></cId></testRecord></testManager>");
    // "stranger" is read as a record: it finds the next "testRecord" among its siblings and loads that.
    TestManager lenient;
    ASSERT_TRUE(lenient.load(tree.root.get()));
    // The records are A, C and C again: the ordered list takes a record even when its key is there
    // already.
    EXPECT_EQ(lenient.size(), 3);

    // No testRecord follows the stranger here, so the search among the siblings comes up empty and
    // that child fails.
    const Tree failing(
        u"<testManager><moduleVersion>3</moduleVersion>"
        u"<testRecord><cId><data>A</data></cId></testRecord><stranger>1</stranger></testManager>");
    TestManager skipping;
    skipping.m_skipRestOnFailure = true;
    EXPECT_TRUE(skipping.load(failing.root.get()));
    EXPECT_EQ(skipping.size(), 1);
    EXPECT_EQ(skipping.m_afterLoads, 1);
    // A skipped failure leaves no trace: the load succeeds, A is kept, afterLoad has run and no
    // failed element is named.
    EXPECT_TRUE(skipping.failedElement().empty());
}

// A section that cannot be read, whether a child answers false or throws (a record without its "cId"),
// leaves the list as it was before the load, with its module version, and still runs afterLoad.
TEST(ZendalDataListOrderedAndKeyedSerialized, ADamagedSectionKeepsTheListAsItWas) {
    const struct {
        const char* what;
        const char16_t* xml;
    } cases[] = {
        {"a child that is no record",
         u"<testManager><moduleVersion>5</moduleVersion>"
         u"<testRecord><cId><data>A</data></cId></testRecord><stranger>1</stranger></testManager>"},
        {"a record without its id",
         u"<testManager><moduleVersion>5</moduleVersion><testRecord><cId><data>A</data></cId></testRecord>"
         u"<testRecord><cName><data>no id</data></cName></testRecord></testManager>"},
    };
    // The second case works because a record's load drops the fields its constructor made;
    // otherwise the empty cId would still be there to serve as a key. Its throw has to come out of
    // load() as false, like the plain failure of the first case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Tree tree(c.xml);
        TestManager manager;
        RecordPtr built(new TestRecord);
        built->atKey(L"cId")->fromWideString(L"Built");
        manager.add(L"Built", built);
        EXPECT_FALSE(manager.load(tree.root.get()));
        ASSERT_EQ(manager.size(), 1);
        // The very same object is back, not a copy, so pointers held from before the load stay
        // good.
        EXPECT_EQ(manager.at(0).get(), built.get());
        EXPECT_FALSE(manager.containsKey(L"A"));
        // The document's 5 was read ahead of the failing child, and it has to be undone along with
        // record A.
        EXPECT_EQ(manager.moduleVersion(), 3);
        EXPECT_EQ(manager.m_afterLoads, 1);
        // The name is that of the list whose load failed, not that of the child at fault.
        EXPECT_EQ(manager.failedElement(), L"testManager");
    }
}

TEST(XMLReadFunctions, ReadNamedElementsAndStepTheIterator) {
    const Tree tree(u"<r><count>12</count><ratio>3,5</ratio><flag>1</flag><big>123456789012</big>"
                    u"<key>K-1</key><name> n </name></r>");
    // The read functions share this iterator: each searches from it onwards and, when it finds its
    // element, leaves the iterator on the one after. Reads must therefore follow the order of the
    // document.
    XMLElement* iterator = tree.root->firstChild();
    std::int32_t count = 0;
    double ratio = 0;
    bool flag = false;
    std::int64_t big = 0;
    float small = 0;
    ZendalDataGuid key;
    std::wstring name;
    XMLReadInt(iterator, L"count", count);
    // A search that finds nothing must leave both the iterator and the variable alone, or the
    // reads after it would miss their elements.
    EXPECT_FALSE(XMLReadIntFound(iterator, L"missing", count));
    XMLReadDouble(iterator, L"ratio", ratio);
    XMLReadBool(iterator, L"flag", flag);
    XMLReadInt64(iterator, L"big", big);
    XMLReadGuid(iterator, L"key", key);
    XMLReadString(iterator, L"name", name);
    // Stepping past the last element leaves null.
    EXPECT_EQ(iterator, nullptr);
    EXPECT_EQ(count, 12);
    // A decimal comma is read like a point: 3,5 gives 3.5.
    EXPECT_DOUBLE_EQ(ratio, 3.5);
    EXPECT_TRUE(flag);
    EXPECT_EQ(big, 123456789012LL);
    EXPECT_EQ(key.text(), L"K-1");
    // White space in front of the text is dropped, while the blank behind it stays.
    EXPECT_EQ(name, L"n ");

    // With the middle one missing the iterator stays on the third, which is still found.
    const Tree gap(u"<r><a>1</a><c>3</c></r>");
    iterator = gap.root->firstChild();
    // The -1 can be told from a value that was read as 0, so it shows that the missing element
    // left the variable untouched.
    std::int32_t a = 0, b = -1, c = 0;
    XMLReadInt(iterator, L"a", a);
    XMLReadInt(iterator, L"b", b);
    XMLReadFloat(iterator, L"c", small);
    XMLReadInt(iterator, L"c", c);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, -1);
    EXPECT_FLOAT_EQ(small, 3.0f);
    EXPECT_EQ(c, 0); // the iterator has moved past "c"
}

} // namespace
