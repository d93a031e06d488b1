#pragma once

#include "ApplicationMessagePoster.h"
#include "ControllerCommandSink.h"
#include "EngineTestSupport.h"
#include "KvTest.h"
#include "TestDesktopServices.h"
#include "ZendalInstanceSeam.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A step of any stored type whose answers a test sets: its coefficients' value texts, its range, whether
// it is valid and whether it tolerates stage movement.
class FakeQueryStep : public KvTestStep {
public:
    explicit FakeQueryStep(std::wstring type) : m_type(std::move(type)) {}
    std::wstring className() const override { return m_type; }
    bool coefficientsValid() const override { return valid; }
    bool allowsManualMotion() const override { return tolerates; }
    bool repeatRange(StepRange& out) const override {
        if (range)
            out = *range;
        return range.has_value();
    }

    bool valid = true;
    bool tolerates = false;
    std::optional<StepRange> range;

private:
    std::wstring m_type;
};

// Every stored step type made as a FakeQueryStep while an object of this class lives.
class FakeStepFactory {
public:
    FakeStepFactory() { registerAll(true, std::make_index_sequence<kTypes>()); }
    ~FakeStepFactory() { registerAll(false, std::make_index_sequence<kTypes>()); }
    FakeStepFactory(const FakeStepFactory&) = delete;
    FakeStepFactory& operator=(const FakeStepFactory&) = delete;

private:
    static constexpr std::size_t kTypes = 48;
    template <std::size_t Row> static KvTestStepPtr make() {
        return KvTestStepPtr(new FakeQueryStep(StepTypeNames()[Row]));
    }
    template <std::size_t... Rows> static void registerAll(bool install, std::index_sequence<Rows...>) {
        (RegisterStepMaker(StepTypeNames()[Rows], install ? &make<Rows> : nullptr), ...);
    }
};

// A coefficient with an id and a value text.
inline KvCoefficientPtr ValueCoefficient(const std::wstring& id, const std::wstring& text) {
    auto coefficient = MakeCounted<FakeRecordCoefficient>(L"KvFake", id, false, false);
    coefficient->valueHolder()->fromWideString(text);
    return coefficient;
}

// A step from the factory, its type given without "Kv" and "Step", with coefficients as id and text.
inline SmartCountedPtr<FakeQueryStep>
MakeStep(const std::wstring& kind, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> values = {}) {
    const KvTestStepPtr step = CreateStepByTypeName(L"Kv" + kind + L"Step");
    if (!step)
        throw BaseException("no step type", __FILE__, __LINE__);
    for (const auto& [id, text] : values)
        step->inputCoefficients().push_back(ValueCoefficient(id, text));
    return step.dynamicCast<FakeQueryStep>();
}

// Every posted message as "id|text1|text5", and its number.
class RecordingMessages : public ApplicationMessagePoster {
public:
    void postMessage(const ZendalDataGuid& id, int number, const std::wstring& text1, const std::wstring&,
                     const std::wstring&, const std::wstring&, const std::wstring& text5) override {
        posted.push_back(id.text() + L"|" + text1 + L"|" + text5);
        numbers.push_back(number);
    }
    std::vector<std::wstring> posted;
    std::vector<int> numbers;
};

// The desktop as a test sets it, with what the engine asked of it.
class RecordingDesktop : public TestDesktopServices {
public:
    bool areExtensometersPaused() const override { return paused; }
    void pauseExtensometers() override { calls.push_back(L"pause"), paused = true; }
    void resumeExtensometers() override { calls.push_back(L"resume"), paused = false; }
    void cancelExtensometers() override { calls.push_back(L"cancel"), paused = false; }
    bool isTestPausedByStep() const override { return pausedByStep; }
    void showTimedNotice(const std::wstring& text, double seconds) override {
        notices.push_back(text + L"@" + std::to_wstring(static_cast<int>(seconds)));
    }
    void setCurrentHeightMode(const std::wstring& mode) override { calls.push_back(L"height " + mode); }
    void clearLoadLimitsSent() override { calls.push_back(L"limits"); }
    void releaseMouseCapture() override { calls.push_back(L"capture"); }
    void closeTopPopup() override { calls.push_back(L"popup"); }
    bool hasPopupWindows() const override { return popupOpen; }
    bool isMessageQueued(const std::wstring& eventId, const std::wstring& text) const override {
        return std::find(queued.begin(), queued.end(), eventId + L"|" + text) != queued.end();
    }
    bool isMessageBoxOpen(const std::wstring& text) const override {
        return std::find(openBoxes.begin(), openBoxes.end(), text) != openBoxes.end();
    }

    bool paused = false;
    bool pausedByStep = false;
    bool popupOpen = false;
    // "event id|first text" of the messages queued, and the texts of the open boxes.
    std::vector<std::wstring> queued;
    std::vector<std::wstring> openBoxes;
    std::vector<std::wstring> calls;
    std::vector<std::wstring> notices;
};

// Fake steps in the factory, and the messages, commands and desktop calls recorded.
class EngineSeamTest : public RunFileTest {
protected:
    void TearDown() override {
        gKvTestPtr.reset();
        RunFileTest::TearDown();
    }

    FakeStepFactory m_factory;
    RecordingMessages m_messages;
    ZendalInstanceSeam<ApplicationMessagePoster>::Scoped m_useMessages{&m_messages};
    ControllerCommandSink m_commands;
    ZendalInstanceSeam<ControllerCommandSink>::Scoped m_useCommands{&m_commands};
    RecordingDesktop m_desktop;
    ZendalInstanceSeam<TestDesktopServices>::Scoped m_useDesktop{&m_desktop};
};
