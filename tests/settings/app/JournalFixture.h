#pragma once

#include "SettingsFileFixture.h"
#include "ZendalDataGuid.h"
#include "ZendalInstanceSeam.h"
#include "ZendalSecurityManager.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// Real files, the standing clock of the settings-file tests, and GUIDs from a counter, so every journal
// entry has a key of its own in GUID form.
class JournalOSMain : public SettingsFileOSMain {
public:
    ZendalDataGuid newGuid() override {
        ++m_guids;
        return ZendalDataGuid(m_guids, 0x1234, 0x5678, {0xAB, 0xCD, 0, 0, 0, 0, 0, 1});
    }
    std::uint32_t m_guids = 0;
};

// A fresh data folder with the journal's operating-system double and a phrase catalogue of its own.
class JournalTest : public SettingsFileTest {
protected:
    void SetUp() override {
        SettingsFileTest::SetUp();
        m_osMain = new JournalOSMain;
        m_useMain = std::make_unique<OSMainAccess::Scoped>(SmartCountedPtr<NimbralOSMain>(m_osMain));
        m_english =
            SmartCountedPtr<ZendiTextLanguagePhraseList>(new ZendiTextLanguagePhraseList(L"en", L"English"));
        m_texts.addLanguageList(m_english);
    }
    void TearDown() override {
        m_useMain.reset();
        SettingsFileTest::TearDown();
    }

    void addPhrase(const std::wstring& key, const std::wstring& text) {
        m_english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, text, L"")));
    }

    static constexpr const wchar_t* kNow = L"9:08:07 6/5/2024";

    JournalOSMain* m_osMain = nullptr;
    ZendiTextManager m_texts;
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_useTexts{&m_texts};

private:
    SmartCountedPtr<ZendiTextLanguagePhraseList> m_english;
    std::unique_ptr<OSMainAccess::Scoped> m_useMain;
};

// As JournalTest, with a user catalogue of its own in which nobody is logged in yet.
class JournalUsersTest : public JournalTest {
protected:
    void SetUp() override {
        JournalTest::SetUp();
        m_users = std::make_unique<ZendalSecurityManager>();
        m_useUsers = std::make_unique<ZendalInstanceSeam<ZendalSecurityManager>::Scoped>(m_users.get());
    }
    void TearDown() override {
        m_useUsers.reset();
        m_users.reset();
        JournalTest::TearDown();
    }

    void logIn(const std::wstring& key) {
        const ZendalSecurityManager::UserPtr user = m_users->findUser(key);
        ASSERT_TRUE(user) << "no account " << Vantrel::Text::ToUtf8(key);
        m_users->setCurrentUser(user);
    }
    void logOut() { m_users->setCurrentUser(ZendalSecurityManager::UserPtr()); }

    std::unique_ptr<ZendalSecurityManager> m_users;

private:
    std::unique_ptr<ZendalInstanceSeam<ZendalSecurityManager>::Scoped> m_useUsers;
};
