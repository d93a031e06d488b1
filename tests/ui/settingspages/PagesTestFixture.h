#pragma once

#include "SettingsPagesTestSupport.h"

#include "CoordinatorHost.h"
#include "InstallSettingsPages.h"
#include "ManagerPrompt.h"
#include "RecordFormServices.h"
#include "RunExportServices.h"
#include "SettingsRecord.h"
#include "ZendalAnalyticsManager.h"
#include "ZendalHistoryManager.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutButton.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"
#include "ZendiTextPhraseDefinition.h"

#include <typeinfo>

#include <set>
#include <string>

// The settings pages' start-up install for the length of a test, taken back at its end.
class ScopedSettingsPagesInstall {
public:
    ScopedSettingsPagesInstall() { InstallSettingsPages(); }
    ~ScopedSettingsPagesInstall() {
        CoordinatorHost::setPromptWriter({});
        RecordFormServices::install(nullptr);
        RunExportServices::setUnitLabelFunction(nullptr);
        RunExportServices::setUnitTextFunction(nullptr);
    }
    ScopedSettingsPagesInstall(const ScopedSettingsPagesInstall&) = delete;
    ScopedSettingsPagesInstall& operator=(const ScopedSettingsPagesInstall&) = delete;
};

// The concrete pages' tests: a phrase for the standard button size and for whatever keys a test names
// (rows throw on a key without one), a prompt, journals of their own, and the page under test as a
// child of the event-logging top window.
class PagesTest : public ListButtonTest {
protected:
    PagesTest() { definePhrases({L"Channels", L"cName", L"AboutVersion"}); }

    void definePhrases(std::initializer_list<const wchar_t*> keys) {
        for (const wchar_t* const key : keys)
            definePhrase(key);
    }
    void definePhrase(const std::wstring& key) {
        if (!m_defined.insert(key).second)
            return;
        m_phrases.addDefinition(SmartCountedPtr<ZendiTextPhraseDefinition>(
            new ZendiTextPhraseDefinition(ZendalDataGuid(key), 20, 150, 30, 1)));
    }
    // The English text of a phrase key, English being the current language.
    void phrase(const std::wstring& key, const std::wstring& text) {
        if (!m_english) {
            m_english = SmartCountedPtr<ZendiTextLanguagePhraseList>(
                new ZendiTextLanguagePhraseList(L"en", L"English"));
            m_phrases.addLanguageList(m_english);
            m_phrases.setCurrentLanguage(L"en");
        }
        m_english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, text, L"")));
    }
    // A phrase for every field key of the record.
    void definePhrasesOf(SettingsRecord& record) {
        for (std::int32_t i = 0; i < record.size(); ++i)
            definePhrase(record.at(i)->key().toWideString());
    }
    // The page's children of the class, in the order they were added.
    template <class W> static std::vector<SmartCountedPtr<W>> childrenOf(const ZendalLayoutWindow& page) {
        std::vector<SmartCountedPtr<W>> found;
        for (const ZendalLayoutWindow::Window& child : page.children())
            if (const auto window = child.dynamicCast<W>())
                found.push_back(window);
        return found;
    }
    // The page's own plain buttons (not the rows' choice buttons), in the order they were added.
    static std::vector<SmartCountedPtr<ZendalLayoutButton>> standardButtons(const ZendalLayoutWindow& page) {
        std::vector<SmartCountedPtr<ZendalLayoutButton>> found;
        for (const auto& button : childrenOf<ZendalLayoutButton>(page)) {
            const auto& widget = *button;
            if (typeid(widget) == typeid(ZendalLayoutButton))
                found.push_back(button);
        }
        return found;
    }
    // The ids of the page's children, in order.
    static std::vector<std::wstring> childIds(const ZendalLayoutWindow& page) {
        std::vector<std::wstring> ids;
        for (const ZendalLayoutWindow::Window& child : page.children())
            ids.push_back(child->id().toWideString());
        return ids;
    }

    ZendiTextManager m_phrases;
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_usePhrases{&m_phrases};
    SmartCountedPtr<ZendiTextLanguagePhraseList> m_english;
    std::set<std::wstring> m_defined;
    ManagerPrompt m_prompt;
    ZendalInstanceSeam<ManagerPrompt>::Scoped m_usePrompt{&m_prompt};
    ZendalAnalyticsManager m_analytics;
    ZendalInstanceSeam<ZendalAnalyticsManager>::Scoped m_useAnalytics{&m_analytics};
    ZendalHistoryManager m_history;
    ZendalInstanceSeam<ZendalHistoryManager>::Scoped m_useHistory{&m_history};
};
