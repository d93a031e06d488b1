#pragma once

#include "WindowsTestSupport.h"

#include "DebugLogKeeper.h"
#include "FormStandardDesktop.h"
#include "FramePoll.h"
#include "LayoutHost.h"
#include "OverloadProtection.h"
#include "PasswordHash.h"
#include "PopupWindowList.h"
#include "ZendalMessage.h"

#include <string>
#include <vector>

// The debug log's lines while it lives, the services installed before restored after.
class KeptDebugLog {
public:
    KeptDebugLog() : m_previous(&ZendalOSServices::installed()) { ZendalOSServices::install(&m_keeper); }
    ~KeptDebugLog() { ZendalOSServices::install(m_previous); }
    KeptDebugLog(const KeptDebugLog&) = delete;
    KeptDebugLog& operator=(const KeptDebugLog&) = delete;

    const std::vector<std::wstring>& lines() const { return m_keeper.lines; }

private:
    DebugLogKeeper m_keeper;
    ZendalOSServices* m_previous;
};

// The application fixture with a standard desktop as the product's top window, the product as the
// window framework's host (its popups are the desktop's), and a fresh overload protection state.
class DesktopFixture : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        PasswordHash::setStrength(PasswordHash::Strength::kMinimum);
        ResetOverloadProtectionState();
        m_desktop = SmartCountedPtr<FormStandardDesktop>(new FormStandardDesktop(0, 0, 1024, 768, L"FormStandardDesktop"));
        m_product.setTopWindow(m_desktop);
        m_controller.clearSent();
    }
    void TearDown() override {
        m_product.popups().clear();
        m_product.setTopWindow({});
        m_desktop.reset();
        ResetOverloadProtectionState();
        PasswordHash::setStrength(PasswordHash::Strength::kInteractive);
        WindowsFixture::TearDown();
    }

    int send(const std::wstring& key, std::vector<std::wstring> texts = {}) {
        texts.resize(5);
        return m_desktop->handleEvent(ZendalDataGuid(key), 300, texts[0], texts[1], texts[2], texts[3], texts[4]);
    }
    // Each message posted since the mark as "id(t1,...,t5)", the texts only where one is not empty.
    std::vector<std::wstring> postedSinceMark(std::size_t mark) const {
        std::vector<std::wstring> posted;
        const auto& messages = m_product.messages();
        for (std::size_t index = mark; index < messages.size(); ++index) {
            const ZendalMessage& message = *messages[index];
            std::wstring text = message.id().text();
            std::wstring texts;
            for (int field = 0; field < 5; ++field)
                texts += (field ? L"," : L"") + message.text(field);
            if (texts != L",,,,")
                text += L"(" + texts + L")";
            posted.push_back(text);
        }
        return posted;
    }
    // Turns of the product's queue, each handing its messages to the desktop.
    void runTurns(int turns) {
        for (int turn = 0; turn < turns; ++turn)
            m_product.processMessages();
    }
    std::size_t popupCount() { return m_product.popups().size(); }

    ZendalInstanceSeam<LayoutHost>::Scoped m_useLayoutHost{&m_product};
    SmartCountedPtr<FormStandardDesktop> m_desktop;
};
