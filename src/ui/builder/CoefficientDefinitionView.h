#pragma once

#include "CoefficientDefinitionSection.h"
#include "ZendalLayoutWindow.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class KvDataStep;

// The page on which the operator defines one result coefficient of the current test, or the
// coefficients of one graph tool together: a vertical stack of collapsible sections, scrolled as a
// whole. Before building the stack it resolves the edited coefficient into gEditedCoefficient (for a tool
// a new tool-coefficient object gathering the tool's data-step coefficients, shown on tabs). It owns the
// commands on the coefficient as a whole: done, delete, lock, and the recomputation on the selected run
// after a section reports a change. Any change that needs another stack posts the update event and the
// owner makes a new page. Owned by its parent like any window; GUI thread only.
class CoefficientDefinitionView : public ZendalLayoutWindow {
public:
    // The lower-left panel's page: built only when the test has been run, is not running, a run is
    // selected and the test has a data step ("UpdateResultsView"); else it stays empty.
    CoefficientDefinitionView(int x, int y, int width, int height, std::wstring labelText,
                              std::wstring toolName, std::int32_t toolCoefficientIndex,
                              std::wstring firstTabLabel);
    // The data step editor's page for one of its coefficients ("UpdateSelectedCoef").
    CoefficientDefinitionView(int x, int y, int width, int height, std::wstring labelText,
                              std::wstring toolName, std::int32_t toolCoefficientIndex,
                              std::wstring firstTabLabel, const KvCoefficientPtr& coefficient,
                              KvDataStep& dataStep);
    ~CoefficientDefinitionView() override;

    // ---- Framework operations ----
    // A left press while not capturing, a left release while capturing, and every character.
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    void beginClip(DeviceContext dc) override;
    void endClip(DeviceContext dc) override;
    // Draws the visible sections top down and sets the scroll minimum from their total height.
    void paintContent(DeviceContext dc) override;
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    // Scrolls only while the stack is taller than the view less 10.
    bool scrollsContent() const override { return m_scrollMinimum < 0; }
    int scrollMinY() const override { return m_scrollMinimum; }
    int scrollMaxY() const override { return 0; }

    // ---- Own operations ----
    // A tool coefficient whose tool other data-step coefficients' scopes are anchored to.
    virtual bool deleteNeedsConfirmation();
    virtual void deleteSelectedCoefficient();
    virtual void deleteAllCoefficients();
    virtual void deleteUnlockedCoefficients();
    virtual void deleteTemporaryCoefficients();
    // Every section takes its controls' values; a change recomputes the coefficient on the selected run
    // and tells each tool coefficient. The int is not used.
    virtual void applySectionEdits(bool clearFocus, std::int32_t unused);
    // Every section brings its controls up to date; with `recompute` a change recomputes.
    virtual void recalculateSections(bool recompute);
    virtual void toggleSelectedLock();
    // One value for all: the opposite of the edited coefficient's own lock.
    virtual void toggleAllLocks();

    // Resolves gEditedCoefficient from the label text (a data-step coefficient or a toolbar id) and
    // gathers the tool's coefficients; false when nothing is edited.
    bool createToolCoefficients(KvDataStep& dataStep);
    // The stack for gEditedCoefficient, laid out and its controls built; nothing without one.
    void buildSections(bool startFlag);

    // ---- Accessors ----
    const std::vector<CoefficientDefinitionSectionPtr>& sections() const { return m_sections; }
    const std::wstring& updateEvent() const { return m_updateEvent; }
    std::int32_t toolCoefficientIndex() const { return m_toolCoefficientIndex; }

    // ---- The content sections that other work adds, by class name ----
    // Makes one section for (coefficient, expanded-state key, update event, start flag); an empty
    // answer leaves the section out (the coefficient asks for none).
    using SectionMaker = std::function<CoefficientDefinitionSectionPtr(
        const KvCoefficientPtr& coefficient, const ZendalDataGuid& expandedKey,
        const ZendalDataGuid& updateEvent, bool startFlag)>;
    // An empty maker removes the class again.
    static void registerSection(const std::wstring& className, SectionMaker maker);
    // The maker registered for the class; empty for none.
    static SectionMaker registeredSection(const std::wstring& className);

private:
    // The section of the class, or empty when no maker is registered.
    CoefficientDefinitionSectionPtr makeSection(const std::wstring& className, const wchar_t* key,
                                                bool startFlag);
    // The current test has a data step, runs and a selected run: the coefficient is computed on it.
    bool computeOnSelectedRun();
    void post(const wchar_t* id, const std::wstring& text1 = {}, const std::wstring& text2 = {},
              const std::wstring& text3 = {}, const std::wstring& text4 = {}) const;
    // The event offered to each visible section's title bar with its top offset; the first that takes
    // it becomes the captured section. True when one's click answered true.
    bool offerToSections(const ZendalLayoutEvent& event);
    bool actOnEvent(const std::wstring& id, const std::wstring& text1);

    std::int32_t m_scrollMinimum = 0;
    std::wstring m_labelText;
    std::wstring m_toolName;
    std::wstring m_firstTabLabel;
    std::int32_t m_toolCoefficientIndex = 0;
    std::wstring m_updateEvent;
    CoefficientDefinitionSectionPtr m_capturedSection;
    std::vector<CoefficientDefinitionSectionPtr> m_sections;
};

// The toolbar ids the view makes a tool-coefficient object for, in test order; empty for any other id.
KvCoefficientPtr MakeToolCoefficientsForToolbarId(const std::wstring& toolbarId);
