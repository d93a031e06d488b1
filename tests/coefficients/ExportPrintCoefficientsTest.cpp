/*
 * Runs one table of expectations over eight coefficient classes; each row pairs a factory with the
 * values a new object must report. The loop builds the object through its base class, compares
 * identity, value field and scope defaults with the row, then changes the value and clones. The
 * edit has to come before the clone, since it is what shows that a clone starts from the class
 * defaults.
 */
#include "KvBatchPrintCoefficient.h"
#include "KvExportRawCoefficient.h"
#include "KvExportResultsCoefficient.h"
#include "KvExportSetupsCoefficient.h"
#include "KvExportSomethingCoefficient.h"
#include "KvFieldNameCoefficient.h"
#include "KvFileNameCoefficient.h"
#include "KvPrintResultsCoefficient.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct Expected {
    KvCoefficient* (*make)();
    const wchar_t* className;
    const wchar_t* key;
    const wchar_t* value;
    std::int32_t controlType;
    const wchar_t* listId;
    std::int32_t maxLen;
};

// Gives the constructors one plain function pointer type so that a table row can hold them. The
// caller owns the returned object.
template <class T> KvCoefficient* New() {
    return new T;
}

constexpr const wchar_t* kYesNo = L"FF26557B-8383-4E66-B422-656FFDD7EAEB";

} // namespace

TEST(ExportPrintCoefficientsTest, IdentityValueFieldAndClone) {
    // Rows have one of two shapes: control type 5 with a list id and length 0, or control type 16
    // with an empty list id and a length limit of 200 or 8.
    const Expected rows[] = {
        {New<KvExportRawCoefficient>, L"KvExportRawCoefficient", L"CoefExportRaw", L"No", 5,
         L"ListIdExportRaw", 0},
        {New<KvExportResultsCoefficient>, L"KvExportResultsCoefficient", L"CoefExportResults", L"No", 5,
         L"ListIdExportResults", 0},
        {New<KvExportSetupsCoefficient>, L"KvExportSetupsCoefficient", L"CoefExportSetups", L"No", 5, kYesNo,
         0},
        {New<KvPrintResultsCoefficient>, L"KvPrintResultsCoefficient", L"CoefPrintResults", L"No", 5,
         L"ListIdPrintResults", 0},
        {New<KvBatchPrintCoefficient>, L"KvBatchPrintCoefficient", L"CoefBatchPrint", L"No", 5, kYesNo, 0},
        {New<KvExportSomethingCoefficient>, L"KvExportSomethingCoefficient", L"CoefExportSomething",
         L"ExportSomethingResults", 5, L"ListIdExportSomething", 0},
        {New<KvFileNameCoefficient>, L"KvFileNameCoefficient", L"CoefFileName", L"", 16, L"", 200},
        {New<KvFieldNameCoefficient>, L"KvFieldNameCoefficient", L"CoefFieldName", L"U", 16, L"", 8},
    };
    for (const Expected& row : rows) {
        SCOPED_TRACE(row.className);
        const std::unique_ptr<KvCoefficient> made(row.make());
        EXPECT_EQ(made->className(), row.className);
        EXPECT_EQ(made->getCoefficientId().text(), row.key);
        EXPECT_EQ(made->fullNameKeyText(), std::wstring(row.key) + L"FullName");
        const CoefficientField& field = *made->valueHolder();
        EXPECT_EQ(field.key().text(), row.key);
        EXPECT_EQ(field.toWideString(), row.value);
        EXPECT_EQ(field.controlType(), row.controlType);
        EXPECT_EQ(field.listId().text(), row.listId);
        EXPECT_EQ(field.maxLen(), row.maxLen);
        EXPECT_EQ(field.textType(), 0);
        EXPECT_EQ(made->scopeCount(), 1) << "the step scope stays";
        EXPECT_EQ(made->toleranceCount(), 0);
        EXPECT_FALSE(made->hasLimits());

        // This text differs from the default in each row, so a clone that carried the value over
        // would fail the last check.
        made->setValueText(L"ExportAppend");
        const std::unique_ptr<KvCoefficient> cloned(made->clone());
        EXPECT_EQ(cloned->className(), row.className);
        EXPECT_EQ(cloned->valueHolder()->toWideString(), row.value) << "a clone is a new default object";
    }
}
