#pragma once

// What the definition sections' tests share: a current test with a data step, the TestsSettings record
// of the expanded states, a recording product, the page the sections build their controls into, and a
// device context that keeps the texts drawn with their boxes and colours.

#include "CoefficientText.h"
#include "CoordinatorTestSupport.h"
#include "EditingHelpers.h"
#include "KvDataStep.h"
#include "KvScope.h"
#include "NimbralOSDeviceContext.h"
#include "TestsSettingsManager.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A scope anchored on the label, from a fixed offset of 5 ("KbAt").
inline KvScopePtr AnchoredOn(const wchar_t* anchor) {
    auto scope = MakeCounted<KvScope>(L"BeginAtFixedOfs", anchor, 1, 4, 8);
    scope->setNextOffset(MakeCounted<CoefficientField>(L"Ofs1", L"5", 1, ZendalDataNumber4(12), 1, 0));
    scope->setBoundText(0, L"KbAt");
    return scope;
}

struct DrawnSectionText {
    std::wstring text;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    NimbralOSColor colour;
};

class SectionRecordingDC : public NimbralOSDeviceContext {
public:
    void drawTextLeft(int left, int top, int right, int bottom, NimbralOSColor colour,
                      const std::wstring& text, Style) override {
        texts.push_back({text, left, top, right, bottom, colour});
    }
    void drawTextCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                         const std::wstring& text, Style) override {
        texts.push_back({text, left, top, right, bottom, colour});
    }
    void drawSignedText(int left, int top, int right, int bottom, NimbralOSColor colour,
                        const std::wstring& text, Style, int, bool) override {
        texts.push_back({L"signed:" + text, left, top, right, bottom, colour});
    }
    void drawLine(int, int, int, int, NimbralOSColor) override {}
    int textWidth(Style, const std::wstring&, int) override { return 40; }

    std::vector<DrawnSectionText> texts;
};

// What one draw left.
struct DrawnSectionTexts {
    const DrawnSectionText* find(const std::wstring& text) const {
        for (const DrawnSectionText& each : texts)
            if (each.text == text)
                return &each;
        return nullptr;
    }
    std::vector<DrawnSectionText> texts;
};

class DefinitionSectionsFixture : public CoordinatorFixture {
protected:
    void SetUp() override {
        CoordinatorFixture::SetUp();
        gKvTestPtr = MakeCounted<KvTest>();
        gKvTestPtr->steps().push_back(m_dataStep);
    }
    void TearDown() override {
        gEditedCoefficient.reset();
        CoordinatorFixture::TearDown();
    }

    void setExpanded(const wchar_t* key, bool expanded) {
        m_testsSettings.firstRecord("TestsSettings")
            ->setFieldText(ZendalDataGuid(key), expanded ? L"1" : L"0");
    }
    // The section drawn at (0, 0) across the page, what it drew kept.
    template <class Section> DrawnSectionTexts drawn(Section& section) {
        auto* const dc = new SectionRecordingDC;
        const SmartCountedPtr<NimbralOSDeviceContext> context(dc);
        section.draw(context, 0, 0, m_page->width());
        return DrawnSectionTexts{dc->texts};
    }
    // The page's boxes of the key, in the order they were added.
    std::vector<ZendalLayoutEditBox*> boxes(const wchar_t* key) const {
        std::vector<ZendalLayoutEditBox*> found;
        for (const auto& child : m_page->children())
            if (auto* const box = dynamic_cast<ZendalLayoutEditBox*>(child.get());
                box && box->key().text() == key)
                found.push_back(box);
        return found;
    }
    template <class Kind> std::vector<Kind*> children() const {
        std::vector<Kind*> found;
        for (const auto& child : m_page->children())
            if (auto* const each = dynamic_cast<Kind*>(child.get()))
                found.push_back(each);
        return found;
    }
    std::size_t posted(const std::wstring& id, std::size_t mark = 0) const {
        const std::vector<std::wstring> ids = postedSince(mark);
        return static_cast<std::size_t>(std::count(ids.begin(), ids.end(), id));
    }

    TestsSettingsManager m_testsSettings;
    ZendalInstanceSeam<TestsSettingsManager>::Scoped m_useTestsSettings{&m_testsSettings};
    SmartCountedPtr<KvDataStep> m_dataStep{new KvDataStep};
    SmartCountedPtr<ZendalLayoutWindow> m_page{new ZendalLayoutWindow(0, 0, 400, 600, L"Unknown")};
};
