#pragma once

#include "QuorbitForm.h"
#include "QuorbitRegistration.h"
#include "QuorbitRegistrationManager.h"

#include <string>

// The information sheet: the program's title, version and release date, a notice, the contact blocks
// of the contact catalogue in two columns, and at the bottom right the board's force resolution and
// the logged-in user; the hardware page and the settings transfer buttons in a column at the bottom
// left. Every store stamps the registration's date. GUI thread only.
class QuorbitFormAbout : public QuorbitForm<SmartCountedPtr<QuorbitRegistration>, QuorbitRegistrationManager,
                                            QuorbitRegistration> {
public:
    static constexpr const wchar_t* kVersion = L"2.08.00";
    static constexpr const wchar_t* kReleaseDate = L"2024 July 01";
    static constexpr const wchar_t* kNotice = L"Operating software of the motorised force-test stand.";
    static constexpr int kContactTop = 158;
    static constexpr std::size_t kLongestVersionLine = 255;

    QuorbitFormAbout() = default;
    QuorbitFormAbout(int x, int y, int width, int height, std::wstring name)
        : QuorbitForm(x, y, width, height, std::move(name)) {}

    // Colours and buttons; with a present board that is not the emulated one, its force resolution.
    void build() override;
    // From live data on every paint; the prompt strip shows "AboutSettings" again. A missing main
    // object, contact field or logged-in user throws BaseException "operator->() NULL PTR" and leaves
    // what was drawn until then.
    void paintContent(DeviceContext dc) override;
    void afterCommit(RecordPtr record) override { record->stampDateEntered(); }
    Window createInstance() override { return Window(new QuorbitFormAbout); }

    // "Hardware" at the bottom left, "WriteSettings" and "ReadSettings" above it.
    static void addOwnerButtons(ZendalLayoutWindow& page);
    // The version line: the phrase with its first two "%s" (or "%ls") taken by the version and the
    // date, "%%" as "%"; any other text of the phrase stands as it is. At most 255 characters.
    static std::wstring versionLine(const std::wstring& phrase);

    std::wstring forceResolutionText;
};
