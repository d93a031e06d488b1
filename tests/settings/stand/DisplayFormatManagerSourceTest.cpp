/*
 * Tests the source through which the number formatters read the current notation of the display
 * format catalogue. The first tests check that items are answered live and reach the formatters
 * once the source is installed. The last one checks the notation stamp, by which users of
 * formatted values can tell that a value must be formatted anew. The stamp follows the items that
 * were read, so a test has to read an item before it can expect a change to be noticed.
 */
#include "DisplayFormatManagerSource.h"
#include "DisplayFormatTestSupport.h"

#include "BaseException.h"
#include "WatchedValues.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendalInstanceSeam.h"

#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

class DisplayFormatManagerSourceTest : public FreshDisplayFormats {
protected:
    DisplayFormatManagerSource m_source;
};

TEST_F(DisplayFormatManagerSourceTest, AnswersTheItemsOfTheCurrentNotationAsTheyAreNow) {
    EXPECT_EQ(m_source.itemText(L"DistanceFlag"), L"Distmm");
    current()->setFieldText(L"CommaRadix", L"Yes");
    EXPECT_TRUE(m_source.isCommaRadix());
    // Changes a stored notation and not the current one, so the answer must remain false.
    si()->setFieldText(L"Notation", L"NotationEngineering");
    EXPECT_FALSE(m_source.isEngineeringNotation());
    EXPECT_THROW(m_source.itemText(L"NoSuchItem"), BaseException);
}

// The format text sets the precision: with 0.1 the value 1.26 gives 1.3, with 0.01 it gives 1.26.
// The second result shows that the format is not kept from the first call.
TEST_F(DisplayFormatManagerSourceTest, OnceInstalledTheFormattersReadTheCatalogue) {
    DisplayFormatManagerSource::install();
    current()->setFieldText(L"FormatScalar", L"0.1");
    EXPECT_EQ(ZendalDisplayFormatManager::instance().formatScalar(1.26), L"1.3");
    current()->setFieldText(L"FormatScalar", L"0.01");
    EXPECT_EQ(ZendalDisplayFormatManager::instance().formatScalar(1.26), L"1.26");
    // The installed source is global and m_source ends with the test, so it is taken out here.
    DisplayFormatSource::install(nullptr);
}

// The stamp that values formatted from the notation are kept by moves with every change a format call
// could see, and stays with every other.
TEST_F(DisplayFormatManagerSourceTest, TheNotationStampMovesWhenAnItemReadOrTheNotationChanges) {
    const ZendalInstanceSeam<DisplayFormatSource>::Scoped use(&m_source);
    m_source.itemText(L"FormatLoad");
    m_source.itemText(L"LoadFlag");
    using Change = std::pair<const char*, std::function<void()>>;
    const std::vector<Change> moving = {
        {"an item read, set", [this] { current()->setFieldText(L"FormatLoad", L"0.1"); }},
        {"an item read, set through its field",
         [this] { current()->atKey(L"LoadFlag")->fromWideString(L"LoadLBF"); }},
        {"the notation copied from the stored imperial one",
         [] { DisplayFormatManager::copyNotationToCurrent(2); }},
        {"another record current",
         [this] {
             // The same three records in a new order, with SI now at index 0, where the current
             // notation is looked up.
             const DisplayFormatManager::RecordPtr records[] = {si(), current(), imperial()};
             m_formats.clear();
             for (const DisplayFormatManager::RecordPtr& record : records)
                 m_formats.add(record->recordKey(), record);
         }},
    };
    for (const auto& [what, change] : moving) {
        // Reads both items again in each round, so that the stamp covers them as they are after
        // the previous change.
        m_source.itemText(L"FormatLoad");
        m_source.itemText(L"LoadFlag");
        const std::uint64_t before = DisplayFormatSource::notationStamp();
        EXPECT_EQ(DisplayFormatSource::notationStamp(), before) << "nothing changed before " << what;
        change();
        EXPECT_NE(DisplayFormatSource::notationStamp(), before) << what;
    }
    const std::uint64_t before = DisplayFormatSource::notationStamp();
    // Neither change can alter a formatted value: the first is in a notation that is not current,
    // the second touches how a field is shown and not its text.
    imperial()->setFieldText(L"FormatLoad", L"0.001");
    current()->setFieldControlType(L"FormatLoad", 0);
    EXPECT_EQ(DisplayFormatSource::notationStamp(), before) << "a stored notation or an attribute";
    {
        // Reads the same catalogue, yet the stamp must differ, so that values formatted through
        // one source are not taken as valid for another.
        DisplayFormatManagerSource other;
        const ZendalInstanceSeam<DisplayFormatSource>::Scoped useOther(&other);
        EXPECT_NE(DisplayFormatSource::notationStamp(), before) << "another source";
    }
}

} // namespace
