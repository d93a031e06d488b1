/*
 * Builds and paints the information sheet. build() runs before the first paint: it sets colours
 * and buttons and asks a real board once for its force resolution, which stays in
 * forceResolutionText. paintContent() reads everything else afresh and draws it from top to
 * bottom, with versionLine() filling the translated phrase from the version and date constants.
 * The contact blocks share two running heights, so each pair's position depends on the blocks
 * drawn before it.
 */
#include "QuorbitFormAbout.h"

#include "ContactInfoManager.h"
#include "HardwareEmulated.h"
#include "HardwareManager.h"
#include "HardwareVantrelBox1.h"
#include "MainWindowTitle.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSTextStyle.h"
#include "OSMainAccess.h"
#include "StandardButtons.h"
#include "ZendalSecurityManager.h"
#include "ZendalSecurityUser.h"
#include "ZendiTextManager.h"

namespace {

using NimbralOSColors::kBlack;
constexpr int kLine = 20;

constexpr const wchar_t* kContactFields[] = {
    L"ContactName",  L"ContactAddress1", L"ContactAddress2", L"ContactAddress3",
    L"ContactPhone", L"ContactEmail",    L"ContactWebsite",
};

} // namespace

void QuorbitFormAbout::addOwnerButtons(ZendalLayoutWindow& page) {
    AddButtonColumn(page, {L"Hardware", L"WriteSettings", L"ReadSettings"}, kPlaceBottomLeft, kPlaceAbove);
}

void QuorbitFormAbout::build() {
    applyPageColours();
    addOwnerButtons(*this);
    HardwareManager& hardware = HardwareManager::instance();
    // A manager without hardware has no board to ask (and cannot say whether one is present).
    if (hardware.hardware() && hardware.isPresent() && !hardware.hardware().dynamicCast<HardwareEmulated>())
        forceResolutionText = ForceResolutionText();
}

// The phrase is expanded by hand, so a translation with too few, too many or foreign placeholders
// cannot ask for an argument that is not there. For example "V %s, %ls (%d) 5%%" gives "V 2.08.00,
// 2024 July 01 (%d) 5%".
std::wstring QuorbitFormAbout::versionLine(const std::wstring& phrase) {
    const std::wstring arguments[] = {kVersion, kReleaseDate};
    std::size_t used = 0;
    std::wstring line;
    for (std::size_t i = 0; i < phrase.size(); ++i) {
        if (phrase[i] == L'%' && i + 1 < phrase.size()) {
            if (phrase[i + 1] == L'%') {
                line += L'%';
                ++i;
                continue;
            }
            // Length of the placeholder including its percent sign, or 0 for text that is copied
            // as it stands. A third "%s" also falls through to the copy, because both arguments
            // are used by then.
            const std::size_t length = phrase.compare(i + 1, 2, L"ls") == 0 ? 3
                                       : phrase[i + 1] == L's'              ? 2
                                                                            : 0;
            if (length > 0 && used < 2) {
                line += arguments[used++];
                // The loop's own step takes the last character: "%ls" at index 4 moves i to 6, and
                // the loop goes on at 7.
                i += length - 1;
                continue;
            }
        }
        line += phrase[i];
    }
    // Cutting comes after the expansion, so the limit counts the inserted version and date.
    if (line.size() > kLongestVersionLine)
        line.resize(kLongestVersionLine);
    return line;
}

void QuorbitFormAbout::paintContent(DeviceContext dc) {
    ManagerPrompt::instance()->setPrompt(L"AboutSettings");
    const SmartCountedPtr<NimbralOSMain> osMain = OSMainAccess::current();
    const SmartCountedPtr<NimbralOSTextStyle> titleStyle = osMain->newTextStyle(L"Segoe UI Semibold", 32, 0);
    const SmartCountedPtr<NimbralOSTextStyle> lineStyle = osMain->newTextStyle(L"Segoe UI Semibold", 24, 0);
    const int w = width();
    const int h = height();
    dc->drawTextLeft(10, 10, w, 42, kBlack, BuildMainWindowTitle(), titleStyle);
    const std::wstring phrase = ZendiTextManager::instance().phraseText(ZendalDataGuid(L"AboutVersion"));
    dc->drawTextLeft(10, 42, w, 66, kBlack, versionLine(phrase), lineStyle);
    dc->drawTextLeft(10, 66, w, 90, kBlack, kNotice, lineStyle);
    dc->drawTextLeft(10, 90, w, 114, kBlack, L"36", lineStyle);

    // Each pair of blocks side by side, the next pair below the longer of the two.
    const SmartCountedPtr<NimbralOSTextStyle> style = textStyle();
    ContactInfoManager& contacts = ContactInfoManager::instance();
    int shown = 0;
    int pairTop = kContactTop;
    int pairBottom = kContactTop;
    for (int i = 0; i < contacts.count(); ++i) {
        const SmartCountedPtr<ContactInfoSettings> contact = contacts.at(i);
        if (contact->fieldText(L"ContactName").empty())
            continue;
        ++shown;
        // Only contacts with a name are counted, so a nameless one leaves no gap. With 7, 4 and 2
        // filled fields, the first block runs from 158 to 318, the second ends at 258 beside it,
        // and the third starts on the left at 318.
        const bool left = shown % 2 == 1;
        if (left && shown > 1)
            pairTop = pairBottom;
        const int x = left ? 10 : w / 2;
        int y = pairTop;
        for (const wchar_t* const key : kContactFields) {
            const std::wstring text = contact->fieldText(key);
            if (text.empty())
                continue;
            dc->drawTextLeft(x, y, w, y + kLine, kBlack, text, style);
            y += kLine;
        }
        y += kLine;
        pairBottom = left ? y : std::max(pairBottom, y);
    }

    dc->drawTextRight(w - 210, h - 55, w - 5, h - 35, kBlack, forceResolutionText, style);
    const ZendalSecurityManager::UserPtr user = ZendalSecurityManager::instance().currentUser();
    dc->drawTextRight(w - 210, h - 25, w - 5, h - 5, kBlack, user->fieldText(L"UserDisplayName"), style);
}
