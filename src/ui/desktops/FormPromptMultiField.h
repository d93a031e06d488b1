#pragma once

#include "PromptPopupWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class ZendalData;
class ZendalEditing;

// The popup that asks for several values under a title: one labelled edit box per value (10
// characters, the editor of its field kind) and cancel and accept buttons along the bottom. Accepting
// writes every edited text into the opener's list, then posts "RemovePopups" and the right event;
// cancelling posts "RemovePopups" and the left event (when there is one) and leaves the list alone. The
// list belongs to the opener, which keeps it alive while the popup is open. GUI thread only.
class FormPromptMultiField : public PromptPopupWindow {
public:
    static constexpr int kFirstRowTop = 60;
    static constexpr int kRowStep = 45;
    static constexpr int kBoxLeft = 200;

    FormPromptMultiField(int x, int y, int width, int height, int cornerDiameter, std::wstring title,
                         std::vector<std::wstring> labels, std::vector<std::wstring>& values,
                         std::vector<std::int32_t> kinds, std::wstring rightLabel, std::wstring leftLabel,
                         std::wstring rightEvent, std::wstring leftEvent);
    ~FormPromptMultiField() override;

    // One edit box per label; a field kind without an editor throws BaseException "operator->() NULL PTR".
    void build() override;
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    void paintContent(DeviceContext dc) override;
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;

    const std::vector<SmartCountedPtr<ZendalData>>& fieldValues() const { return m_fieldValues; }

protected:
    void answerButton(int button) override;

private:
    std::wstring m_title;
    std::vector<std::wstring> m_labels;
    std::vector<std::wstring>& m_values;
    std::vector<std::int32_t> m_kinds;
    std::vector<SmartCountedPtr<ZendalEditing>> m_editors;
    std::vector<SmartCountedPtr<ZendalData>> m_fieldValues;
    std::wstring m_rightEvent;
    std::wstring m_leftEvent;
};
