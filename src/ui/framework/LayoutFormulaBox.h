#pragma once

#include "Rectangle2.h"
#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"
#include "ZendalLayoutWindow.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QuorbitFormula;
class QuorbitFormulaToken;

// One comparison or logic key of the if step's key pad.
struct FormulaKey {
    const wchar_t* key;
    std::int32_t iconId;
};

// The comparison and logic keys, in the order the key pad shows them.
extern const std::array<FormulaKey, 10> FormulaKeyTable;

// The window in which the operator builds a formula out of tokens: key events insert tokens at a cursor
// counted in tokens, the tokens flow as labelled boxes, and an unsolvable formula gets a red frame.
class LayoutFormulaBox : public ZendalLayoutWindow {
public:
    using Formula = SmartCountedPtr<QuorbitFormula>;
    using Token = SmartCountedPtr<QuorbitFormulaToken>;

    LayoutFormulaBox(int x, int y, int width, int height, Formula formula, bool readOnly);
    ~LayoutFormulaBox() override;

    bool canTakeFocus() const override { return !m_readOnly; }
    bool drawsFocusFrame() const override { return !m_readOnly; }
    void setFocusFlag(bool focused) override;
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    void paintBorder(DeviceContext dc) override;
    void paintContent(DeviceContext dc) override;
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;

    virtual void insertToken(Token token);
    virtual void enterNumberText(const std::wstring& text);
    virtual void enterVariableText(const std::wstring& text);
    virtual bool hostOption() const { return m_hostOption; }
    virtual void setHostOption(bool option) { m_hostOption = option; }

    std::int32_t cursor() const { return m_cursor; }
    void setCursor(std::int32_t cursor) { m_cursor = cursor; }
    bool isValid() const { return m_valid; }
    bool isReadOnly() const { return m_readOnly; }
    const std::vector<Vantrel::Geometry::Rectangle2>& tokenBoxes() const { return m_tokenBoxes; }

private:
    void validate();
    void postChangedWhenFocused() const;
    // Inserts a function token with its parentheses and leaves the cursor between them.
    void insertFunction(Token function);
    bool handleKeyTable(const std::wstring& id, const std::wstring& text1, const std::wstring& text2);
    void placeCursorAt(int x, int y);
    std::wstring eventForCharacter(char16_t character) const;

    bool m_hostOption = true;
    bool m_readOnly;
    Formula m_formula;
    std::int32_t m_cursor = 0;
    std::vector<Vantrel::Geometry::Rectangle2> m_tokenBoxes;
    bool m_valid = true;
};
