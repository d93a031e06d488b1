#pragma once

#include "CoordinatorTestSupport.h"
#include "DisplayFormatManager.h"
#include "FormApplication.h"
#include "FramePoll.h"
#include "LoginGate.h"
#include "NimbralOSXPDateTime.h"
#include "ZendalAnalyticsManager.h"
#include "ZendalHistoryManager.h"
#include "ZendalSecurityManager.h"
#include "ZendalStateMachine.h"

#include <optional>
#include <string>
#include <vector>

// The main object with the left Ctrl and Shift keys the test holds.
class KeysOSMain : public PlainOSMain {
public:
    bool isControlDown() const override { return m_control; }
    bool isShiftDown() const override { return m_shift; }
    void closeMainWindow() override { ++m_closes; }
    SmartCountedPtr<NimbralOSDateTime> newDateTime() override {
        return SmartCountedPtr<NimbralOSDateTime>(new NimbralOSXPDateTime());
    }
    int clientWidth() const override { return m_clientWidth; }
    int clientHeight() const override { return m_clientHeight; }
    bool m_control = false;
    bool m_shift = false;
    int m_closes = 0;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
};

// The main object with a clock the test moves.
class ClockOSMain : public KeysOSMain {
public:
    std::uint32_t milliseconds() const override { return m_now; }
    SmartCountedPtr<NimbralOSDateTime> newDateTime() override {
        SmartCountedPtr<NimbralOSDateTime> now(new NimbralOSXPDateTime);
        now->setToNow();
        return now;
    }
    std::uint32_t m_now = 1000;
};

// The frame poll of a stand that is ready, counting the chip reads instead of making them.
class ReadyPoll : public FramePoll {
public:
    int m_chipReads = 0;

protected:
    bool standReady() const override { return true; }
    void readBoardChips() override { ++m_chipReads; }
};

// A history journal that keeps its entries in memory.
class RecordingHistory : public ZendalHistoryManager {
public:
    void addEntry(const ZendalDataGuid& action) override { m_actions.push_back(action.text()); }
    std::vector<std::wstring> m_actions;
};

// The Coordinator's fixture with the user catalogue, the display formats and the journals of the
// application windows, the one application machine emptied before and after.
class WindowsFixture : public CoordinatorFixture {
protected:
    void SetUp() override {
        CoordinatorFixture::SetUp();
        FormApplication::stateMachine().clear();
        LoginGate::reset();
        m_users.emplace();
        m_useUsers.emplace(&*m_users);
        m_formats.emplace();
        m_useFormats.emplace(&*m_formats);
    }
    void TearDown() override {
        FormApplication::stateMachine().clear();
        LoginGate::reset();
        m_useFormats.reset();
        m_formats.reset();
        m_useUsers.reset();
        m_users.reset();
        CoordinatorFixture::TearDown();
    }
    // The ids posted since the last call.
    std::vector<std::wstring> takePosted() {
        std::vector<std::wstring> ids = postedSince(m_taken);
        m_taken = postMark();
        return ids;
    }
    ZendalSecurityManager& users() { return *m_users; }
    void logIn(const wchar_t* key) {
        users().setCurrentUser(users().findUser(ZendalDataGuid(key)));
        LoginGate::accept();
    }

    SmartCountedPtr<KeysOSMain> m_keys{new KeysOSMain};
    OSMainAccess::Scoped m_useKeys{m_keys};
    std::optional<DisplayFormatManager> m_formats;
    std::optional<ZendalInstanceSeam<DisplayFormatManager>::Scoped> m_useFormats;
    RecordingHistory m_history;
    ZendalInstanceSeam<ZendalHistoryManager>::Scoped m_useHistory{&m_history};
    ZendalAnalyticsManager m_usage;
    ZendalInstanceSeam<ZendalAnalyticsManager>::Scoped m_useUsage{&m_usage};
    std::size_t m_taken = 0;
    std::optional<ZendalSecurityManager> m_users;
    std::optional<ZendalInstanceSeam<ZendalSecurityManager>::Scoped> m_useUsers;
};
