#pragma once

#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"
#include "ZendalLayoutWindow.h"

#include <cstdint>
#include <string>

class ZendalData;
class ZendalEditing;

// The window through which the operator changes one value. Without the focus it shows the value
// formatted for display; with it the editor holds and draws the edit text, and typed keys, presses and
// the keypads' named keys go to the editor. Taking the focus asks for the editor's keypad; losing it
// stores the edit (when the editor stores on focus loss) or discards it, and tells the application
// through named events. The value and the editor are shared with the owner. GUI thread only.
class ZendalLayoutEditBox : public ZendalLayoutWindow {
public:
    // The edit-field message sent when the focus is lost.
    static constexpr const wchar_t* kEditFieldMessage = L"627E437E-078F-4AA2-B602-D6E2AD25BA18";

    // An empty value or editor throws BaseException "operator->() NULL PTR".
    ZendalLayoutEditBox(const ZendalDataGuid& key, int x, int y, int width, int height,
                        SmartCountedPtr<ZendalData> value, SmartCountedPtr<ZendalEditing> editor,
                        const ZendalDataGuid& hintKey, bool readOnly);
    ~ZendalLayoutEditBox() override;

    // Whether the box that has the keyboard focus is masked (a password or PIN box). GUI thread only.
    static bool maskedBoxHasFocus();
    // An event id as a trace line may name it: while a masked box has the focus a keypad digit
    // ("Keyboard7") is named without its digit ("Keyboard"), so a typed PIN never reaches a log.
    static std::wstring tracedId(const std::wstring& id);

    // Overrides of the window, in slot order
    void animate() override;
    bool canTakeFocus() const override;
    void setFocusFlag(bool focused) override;
    bool drawsFocusFrame() const override;
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    void paintBorder(DeviceContext dc) override;
    void paintContent(DeviceContext dc) override;
    NimbralOSColor textColour() const override;
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;

    // Operations of the box
    virtual ZendalDataGuid key() const;
    virtual void drawValueText(DeviceContext dc, NimbralOSColor colour, const std::wstring& text);
    virtual void paintExtra(DeviceContext dc);

    SmartCountedPtr<ZendalData> value() const { return m_value; }
    SmartCountedPtr<ZendalEditing> editor() const { return m_editor; }
    const ZendalDataGuid& hintKey() const { return m_hintKey; }

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool minusAllowed() const { return m_minusAllowed; }
    void setMinusAllowed(bool allowed) { m_minusAllowed = allowed; }
    bool caretVisible() const { return m_caretVisible; }
    int blinkCounter() const { return m_blinkCounter; }

protected:
    // The value as the unfocused one-line box shows it.
    std::wstring displayText(const std::wstring& valueText) const;

private:
    void gainFocus();
    void loseFocus();
    // Stores the editor's value text unless the editor refused it; a refused edit is put back.
    void storeEdit(const std::wstring& valueText);
    void moveFocus(bool forward);

    SmartCountedPtr<ZendalData> m_value;
    SmartCountedPtr<ZendalEditing> m_editor;
    ZendalDataGuid m_hintKey;
    std::int32_t m_blinkCounter = -1;
    bool m_caretVisible = true;
    ZendalDataGuid m_key;
    bool m_readOnly = false;
    bool m_minusAllowed = true;
};
