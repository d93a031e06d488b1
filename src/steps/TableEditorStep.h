#pragma once

#include "CoefficientText.h"
#include "KvTestStep.h"
#include "StepServices.h"

#include <cstdint>
#include <string>
#include <vector>

// One row of a step's editor: the coefficient key of each column, and the key its toggle button reports.
struct EditorRow {
    std::vector<const wchar_t*> keys;
    const wchar_t* toggleKey = nullptr;
};
// A section: its title phrase (null: none) and its rows as the step's switches stand now.
struct EditorSection {
    const wchar_t* title = nullptr;
    std::vector<EditorRow> rows;
};
using EditorLayout = std::vector<EditorSection>;
// A toggle event key and the integer switch it flips between 0 and 1.
struct EditorToggle {
    const wchar_t* eventKey;
    const wchar_t* switchKey;
};

// The editor answers of a step whose sections are a table that follows its switches: counts, titles,
// toggle keys and cells come from layout(), toggle events flip the switches of toggles(). A place
// outside the table has no rows, no title and an empty coefficient.
template <class Base> class TableEditorStep : public Base {
public:
    std::int32_t sectionCount() const override { return static_cast<std::int32_t>(layout().size()); }
    std::int32_t rowCount(std::int32_t section) const override {
        const EditorLayout sections = layout();
        return inRange(sections, section) ? static_cast<std::int32_t>(sections[index(section)].rows.size())
                                          : 0;
    }
    std::int32_t columnCount(std::int32_t section, std::int32_t row) const override {
        const EditorLayout sections = layout();
        const EditorRow* found = rowAt(sections, section, row);
        return found ? static_cast<std::int32_t>(found->keys.size()) : 1;
    }
    std::wstring sectionTitle(std::int32_t section) const override {
        const EditorLayout sections = layout();
        if (!inRange(sections, section) || !sections[index(section)].title)
            return {};
        return StepPhrase(sections[index(section)].title);
    }
    ZendalDataGuid rowToggleKey(std::int32_t section, std::int32_t row) const override {
        const EditorLayout sections = layout();
        const EditorRow* found = rowAt(sections, section, row);
        return found && found->toggleKey ? ZendalDataGuid(found->toggleKey) : ZendalDataGuid();
    }
    KvCoefficientPtr coefficientAt(std::int32_t section, std::int32_t row,
                                   std::int32_t column) const override {
        const EditorLayout sections = layout();
        const EditorRow* found = rowAt(sections, section, row);
        if (!found || column < 0 || column >= static_cast<std::int32_t>(found->keys.size()))
            return {};
        return this->findCoefficient(ZendalDataGuid(found->keys[index(column)]));
    }
    // Sets the switch to 1 when it was 0 and to 0 otherwise; a step without it throws.
    void toggleButtonPressed(const ZendalDataGuid& key) override {
        for (const EditorToggle& toggle : toggles())
            if (key == ZendalDataGuid(toggle.eventKey))
                flipSwitch(toggle.switchKey);
    }

protected:
    using Base::Base;

    virtual EditorLayout layout() const = 0;
    virtual std::vector<EditorToggle> toggles() const { return {}; }

    // The integer switch chooses the first of its pair (it is 0); a step without it throws.
    bool firstOfPair(const wchar_t* switchKey) const {
        return RequiredCoefficient(*this, switchKey)->valueHolder()->toInt() == 0;
    }
    bool valueIs(const wchar_t* key, const wchar_t* text) const {
        return RequiredValueText(*this, key) == text;
    }

private:
    static std::size_t index(std::int32_t at) { return static_cast<std::size_t>(at); }
    static bool inRange(const EditorLayout& sections, std::int32_t section) {
        return section >= 0 && section < static_cast<std::int32_t>(sections.size());
    }
    static const EditorRow* rowAt(const EditorLayout& sections, std::int32_t section, std::int32_t row) {
        if (!inRange(sections, section))
            return nullptr;
        const auto& rows = sections[index(section)].rows;
        return row >= 0 && row < static_cast<std::int32_t>(rows.size()) ? &rows[index(row)] : nullptr;
    }
    void flipSwitch(const wchar_t* switchKey) {
        const CoefficientFieldPtr field = RequiredCoefficient(*this, switchKey)->valueHolder();
        field->fromWideString(field->toInt() == 0 ? L"1" : L"0");
    }
};
