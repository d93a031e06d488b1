#pragma once

#include "CoefficientText.h"
#include "CoordinatorTestSupport.h"
#include "CreateCoefficientByClassName.h"
#include "IniSettings.h"
#include "KvDataStep.h"
#include "RunManager.h"
#include "RunTemplateManager.h"
#include "RunViewsAccess.h"
#include "TestPhrases.h"
#include "ToleranceSettings.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendalListView.h"
#include "ZendalSecurityManager.h"
#include "ZendalSecurityUser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A list view colour as its red, green and blue parts.
inline std::vector<std::int32_t> Rgb(const ListViewColour& colour) {
    return {colour.m_red, colour.m_green, colour.m_blue};
}

// A coefficient of the label holding `text` as a value of quantity kind `kind` (0 is text).
inline KvCoefficientPtr LabelledValue(const std::wstring& label, const std::wstring& text, std::int32_t kind,
                                      const std::wstring& id = {}) {
    const KvCoefficientPtr coefficient(new KvCoefficient);
    if (!id.empty())
        coefficient->setCoefficientId(ZendalDataGuid(id));
    coefficient->setLabel(label);
    coefficient->setValueHolder(
        CoefficientFieldPtr(new CoefficientField(L"value", text, 1, ZendalDataNumber4(500), kind, 0)));
    return coefficient;
}

// The current test of a data view: a pre-test step with the run number, the comment and the batch, a data
// step with the results "Peak" (kind 13) and "Note" (text), the columns batch, run number, Peak, Peak's two
// limits, comment (the two last movable), and runs made by addRun. The phrases name the built-in columns;
// the logged-in user may author tests; the run list and the data view are the fixture's own.
class DataViewTest : public CoordinatorFixture {
protected:
    void SetUp() override {
        CoordinatorFixture::SetUp();
        m_phrases.addEnglish(L"CoefRunNo", L"Run No");
        m_phrases.addEnglish(L"CoefComment", L"Comment");
        m_phrases.addEnglish(L"CoefMaterialBatch", L"Batch");
        m_phrases.addEnglish(L"TolHeaderLabel", L"Limits");
        m_phrases.texts().setCurrentLanguage(L"en");
        const SmartCountedPtr<ZendalSecurityUser> user(new ZendalSecurityUser);
        user->addField(L"cId", L"Tester", 0);
        user->addField(L"TestAuthoring", L"AccessReadWrite", 0);
        m_users.setCurrentUser(user);
        ForgetToleranceSettings();

        gKvTestPtr = MakeCounted<KvTest>();
        m_preTest = KvTestStepPtr(new KvTestStep);
        for (const wchar_t* className :
             {L"KvRunNoCoefficient", L"KvCommentDiscoveredCoefficient", L"KvMaterialBatchCoefficient"})
            m_preTest->inputCoefficients().push_back(CreateCoefficientByClassName(className));
        m_preTest->inputCoefficients()[0]->setLabel(L"Run No");
        m_preTest->inputCoefficients()[1]->setLabel(L"Comment");
        m_preTest->inputCoefficients()[2]->setLabel(L"Batch");
        gKvTestPtr->steps().push_back(m_preTest);
        gKvTestPtr->steps().push_back(m_dataStep);
        m_peak = LabelledValue(L"Peak", kUnsetValueText, 13);
        m_dataStep->dataCoefficients()->push_back(m_peak);
        m_dataStep->dataCoefficients()->push_back(LabelledValue(L"Note", L"", 0));
        gKvTestPtr->dataViewColInfos() = {
            DataViewColInfo::make(3, L"CoefMaterialBatch", false, false, 120, true, -1, 1, -1),
            DataViewColInfo::make(3, L"CoefRunNo", false, false, 100, true, 0, 0, -1),
            DataViewColInfo::make(1, L"Peak", true, true, 90, false, 1, 0, -1),
            DataViewColInfo::make(2, L"Peak", true, true, 80, true, 0, 0, -1),
            DataViewColInfo::make(3, L"CoefComment", false, true, 200, true, -1, 2, -1),
        };
    }
    void TearDown() override {
        RunViewsAccess::slots() = {};
        CoordinatorHost::setRunRowCounter({});
        CoordinatorHost::setRunRowSelector({});
        ForgetToleranceSettings();
        CoordinatorFixture::TearDown();
    }

    // A run numbered runNo with a Peak of `peak` (unset when empty; no Peak at all for "-"), the comment and
    // the batch; a Peak with limits 0 and 10.
    KvRunPtr addRun(std::int32_t runNo, const std::wstring& peak, const std::wstring& batch = {},
                    const std::wstring& comment = {}) {
        const KvRunPtr run = MakeCounted<KvRun>();
        for (std::size_t i = 0; i < 3; ++i) {
            const KvCoefficientPtr& source = m_preTest->inputCoefficients()[i];
            const KvCoefficientPtr own = CreateCoefficientByClassName(source->className());
            own->setLabel(source->label());
            run->coefficients().push_back(own);
        }
        run->setRunNo(runNo);
        run->findCoefficientById(L"CoefComment")->valueHolder()->fromWideString(comment);
        run->getMaterialBatchCoefficient(true)->valueHolder()->fromWideString(batch);
        if (peak != L"-") {
            const KvCoefficientPtr value = LabelledValue(L"Peak", peak.empty() ? kUnsetValueText : peak, 13);
            value->addTolerance(
                CoefficientFieldPtr(new CoefficientField(L"lower", L"0", 1, ZendalDataNumber4(500), 13, 0)));
            value->addTolerance(
                CoefficientFieldPtr(new CoefficientField(L"upper", L"10", 1, ZendalDataNumber4(500), 13, 0)));
            run->coefficients().push_back(value);
        }
        gKvTestPtr->runs().push_back(run);
        gKvTestPtr->rebuildShownRuns();
        m_view.clearRowsBuilt();
        return run;
    }
    void setFailOnUndefined(const wchar_t* value) {
        WriteIniString(IniFileName, L"Tolerances", L"FailOnUndefined", value);
        ForgetToleranceSettings();
    }
    // The cell texts of a column, row by row.
    std::vector<std::wstring> column(int index, int part = 0) {
        std::vector<std::wstring> texts;
        for (int row = 0; row < m_view.rowCount(); ++row)
            texts.push_back(m_view.cellText(index, row, part));
        return texts;
    }
    std::wstring formatted(const std::wstring& text, int kind = 13) {
        return ZendalDisplayFormatManager::instance().formatTextByKind(text, kind);
    }

    TestPhrases m_phrases;
    ZendalSecurityManager m_users;
    ZendalInstanceSeam<ZendalSecurityManager>::Scoped m_useUsers{&m_users};
    RunManager m_runs;
    ZendalInstanceSeam<RunManager>::Scoped m_useRuns{&m_runs};
    RunTemplateManager m_view;
    KvTestStepPtr m_preTest;
    SmartCountedPtr<KvDataStep> m_dataStep{new KvDataStep};
    KvCoefficientPtr m_peak;
};
