#pragma once

#include "InputLineSettingsManager.h"
#include "KvRun.h"
#include "KvTest.h"
#include "LastTargetLoad.h"
#include "RunEngineSupport.h"
#include "StepMakers.h"
#include "WideTextFormat.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include <string>
#include <utility>
#include <vector>

// A step's settings: coefficient key and value text.
using Settings = std::vector<std::pair<const wchar_t*, const wchar_t*>>;

// A current test with a current run as step 3, the commands and messages recorded, the debug log kept.
class MotionStepTest : public RunEngineTest {
protected:
    static constexpr std::int32_t kStepNo = 3;

    void SetUp() override {
        RunEngineTest::SetUp();
        m_test = MakeCounted<KvTest>();
        m_test->setCurrentRun(MakeCounted<KvRun>());
        gKvTestPtr = m_test;
        LastTargetLoad().clear();
    }
    void TearDown() override {
        for (const auto& [key, text] : m_savedLines)
            lines()->setFieldText(ZendalDataGuid(key), text);
        ClearAskAnswers();
        RunEngineTest::TearDown();
    }

    // A new step of the stored type with its settings given as key and value text.
    KvTestStepPtr makeStep(const std::wstring& type,
                           const std::vector<std::pair<const wchar_t*, const wchar_t*>>& settings) {
        const KvTestStepPtr step = MakeByType(type);
        step->setStepNo(kStepNo);
        for (const auto& [key, text] : settings)
            step->findCoefficient(ZendalDataGuid(key))->setValueText(text);
        return step;
    }
    static KvTestStepPtr MakeByType(const std::wstring& type) {
        for (const StepMakerRow& row : StepMakerTable())
            if (row.typeName == type)
                return row.maker();
        throw BaseException("no such step", __FILE__, __LINE__);
    }

    // The commands sent since the last call, as "code(a,b,c)".
    std::vector<std::wstring> takeSent() {
        std::vector<std::wstring> texts;
        for (const ControllerCommandSink::SentCommand& sent : m_commands.sent())
            texts.push_back(FormatWideText(L"%d(%g,%g,%g)", sent.m_code, sent.m_data1, sent.m_data2, sent.m_data3));
        m_commands.clearSent();
        return texts;
    }

    // The line's type in the input line settings, put back after the test.
    void setLineType(std::int32_t line, const std::wstring& type) {
        const std::wstring key = L"IOType" + std::to_wstring(line);
        m_savedLines.emplace_back(key, lines()->fieldText(ZendalDataGuid(key)));
        lines()->setFieldText(ZendalDataGuid(key), type);
    }
    static InputLineSettingsManager::RecordPtr lines() {
        return InputLineSettingsManager::instance().firstRecord("InputLineSettings");
    }

    KvTestPtr m_test;
    KvRunStatus m_status;

private:
    std::vector<std::pair<std::wstring, std::wstring>> m_savedLines;
};

// The commands of one group, as takeSent gives them.
inline std::vector<std::wstring> Commands(std::initializer_list<const wchar_t*> texts) {
    return std::vector<std::wstring>(texts.begin(), texts.end());
}

inline const wchar_t* const kBegin = L"1021(0,0,0)";
inline const wchar_t* const kWatches = L"1001(0,0,0)";
inline const wchar_t* const kLimits = L"1002(0,0,0)";
inline const wchar_t* const kStepNo = L"1024(3,0,0)";
inline const wchar_t* const kEnd = L"1022(0,0,0)";
inline const std::vector<std::wstring> kEndMotion{L"1021(0,0,0)", L"1001(0,0,0)", L"1024(0,0,0)", L"1022(0,0,0)"};

// A set-up group: 1021, 1001, 1002, the middle, then 1024 and 1022 unless left out.
inline std::vector<std::wstring> Group(std::initializer_list<const wchar_t*> middle, bool withStepNo = true) {
    std::vector<std::wstring> group{kBegin, kWatches, kLimits};
    group.insert(group.end(), middle.begin(), middle.end());
    if (withStepNo) {
        group.emplace_back(kStepNo);
        group.emplace_back(kEnd);
    }
    return group;
}

// English texts of the phrases given, in place of the program's for the length of a test.
class EnglishPhrases {
public:
    EnglishPhrases(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> phrases) {
        SmartCountedPtr<ZendiTextLanguagePhraseList> english(new ZendiTextLanguagePhraseList(L"en", L"English"));
        for (const auto& [key, text] : phrases)
            english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, text, L"")));
        m_phrases.addLanguageList(english);
    }

private:
    ZendiTextManager m_phrases;
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_use{&m_phrases};
};

// A step's set-up: what its first run action sends and answers, and the last load target afterwards.
struct SetupCase {
    const char* name;
    const wchar_t* type;
    Settings settings;
    std::vector<std::wstring> sent;
    // The step's error text; empty for none.
    const wchar_t* error;
    bool answer;
    bool lastTargetSet = false;
    float lastTarget = 0.0f;
};

class MotionSetupTest : public MotionStepTest, public ::testing::WithParamInterface<SetupCase> {};

// A started step's sample with one status: whether it ends the step, as done or with an exception.
struct StatusCase {
    const char* name;
    const wchar_t* type;
    Settings settings;
    std::int32_t status;
    bool done;
    // The exception raised; empty for none.
    const wchar_t* exception;
};

class MotionStatusTest : public MotionStepTest, public ::testing::WithParamInterface<StatusCase> {};
