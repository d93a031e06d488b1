/*
 * Builds the registration record, with its two heading texts fetched at construction and the
 * owner's entries blank, and stamps the moment of entry.
 */
#include "QuorbitRegistration.h"

#include "NimbralOSDateTime.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "ZendiTextManager.h"

namespace {

// Shown on the About page as explanatory text.
constexpr std::int32_t kInfoText = 6;

} // namespace

QuorbitRegistration::QuorbitRegistration(const ZendalDataGuid& key) {
    const ZendiTextManager& texts = ZendiTextManager::instance();
    addField(L"cId", key.toWideString(), 0);
    addField(L"RegCat", texts.phraseText(key), 0);
    addField(L"RegInfo", texts.phraseText(L"RegInfo"), kInfoText);
    addField(L"RegName", L"", 1, 20, 0, 0);
    addField(L"RegComp", L"", 1, 20, 0, 0);
    addField(L"RegPhone", L"", 1, 15, 0, 0);
    addField(L"RegWebsite", L"", 1, 20, 0, 0);
    addField(L"RegEmail", L"", 1, 20, 0, 0);
    addField(L"RegDateEntered", L"", 0);
}

// Overwrites an existing field and adds none, so the record must come from the keyed constructor;
// a default-made one has no "RegDateEntered".
void QuorbitRegistration::stampDateEntered() {
    const std::wstring now = OSMainAccess::current()->newDateTime()->toDisplayText();
    setFieldText(L"RegDateEntered", now);
}
