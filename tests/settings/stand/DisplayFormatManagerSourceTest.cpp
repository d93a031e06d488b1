#include "DisplayFormatManagerSource.h"
#include "DisplayFormatTestSupport.h"

#include "BaseException.h"
#include "ZendalDisplayFormatManager.h"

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
    si()->setFieldText(L"Notation", L"NotationEngineering");
    EXPECT_FALSE(m_source.isEngineeringNotation());
    EXPECT_THROW(m_source.itemText(L"NoSuchItem"), BaseException);
}

TEST_F(DisplayFormatManagerSourceTest, OnceInstalledTheFormattersReadTheCatalogue) {
    DisplayFormatManagerSource::install();
    current()->setFieldText(L"FormatScalar", L"0.1");
    EXPECT_EQ(ZendalDisplayFormatManager::instance().formatScalar(1.26), L"1.3");
    current()->setFieldText(L"FormatScalar", L"0.01");
    EXPECT_EQ(ZendalDisplayFormatManager::instance().formatScalar(1.26), L"1.26");
    DisplayFormatSource::install(nullptr);
}

} // namespace
