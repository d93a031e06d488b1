#pragma once

#include "ZendalLayoutWindow.h"

#include <array>

// The languages page of the settings: one button per language of the interface, stacked downwards and
// continued in a further column where the page is too low; pressing one posts its id, which makes that
// language current.
class FormLanguages : public ZendalLayoutWindow {
public:
    // The languages the page offers, in order; each button's id is also the code it marks as current.
    static constexpr std::array<const wchar_t*, 6> kLanguages = {L"en", L"de", L"it", L"sp", L"zh", L"zh2"};

    FormLanguages() = default;
    FormLanguages(int x, int y, int width, int height, std::wstring name);
    ~FormLanguages() override;

    void build() override;
    Window createInstance() override;
};
