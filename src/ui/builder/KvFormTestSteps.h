#pragma once

#include "KvTest.h"
#include "SmartCountedPtr.h"
#include "ZendalLayoutWindow.h"

#include <string>

class ZendalLayoutListWindow;

// The page on which the operator builds the current test: the steps list, with the selected step opened
// in it as an expanded editor (or the coefficient picker over it), and the named events that insert
// steps, open the step-kind popups, name and save, and leave the editor. The page keeps no copy of the
// test: every event acts on gKvTestPtr in place, and the editing states (a step selected, the picker
// open) are flags of the test. Every id of its table answers 6200 after acting, so the windows after the
// page see the event too. The Coordinator makes the page for "TestsStepsMode". GUI thread only.
class KvFormTestSteps : public ZendalLayoutWindow {
public:
    // The window factory's empty page.
    KvFormTestSteps();
    // Named "Unknown", grey (192, 192, 192), without a steps list until build.
    KvFormTestSteps(int x, int y, int width, int height);
    ~KvFormTestSteps() override;

    // ---- Building: a blank test when there is none (unless the tests view is already queued: the editor
    // is being left), the prompt strip, the steps list ----
    void build() override;

    // ---- Events: the editor's table; ids outside it and codes other than 300 go to the base ----
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;

    Window createInstance() override;

    // ---- The selected step's fields ----
    // The focus leaves the page (open edit boxes commit), then the selected step takes its editor's
    // values. Nothing without a current test.
    void storeSelectedStepFields();
    // The focus leaves the page, then the selected step writes its values back into the value slots of
    // its expanded sections' fields. Nothing without a current test.
    void reloadSelectedStepFields();

    const SmartCountedPtr<ZendalLayoutListWindow>& stepList() const { return m_stepList; }

    // The name the test waits to be saved under while the operator confirms overwriting; kept until
    // the next naming.
    static std::wstring& pendingTestName();
    // The page height of the last build.
    static int stepListHeight();

    // One event's five texts.
    struct Texts {
        std::wstring text1, text2, text3, text4, text5;
    };

private:
    // ---- The steps list's children ----
    // Removes the expanded step or the picker at once.
    void removeListChildren();
    // The selected step opened again (none without a selected step), the list scrolled to where the
    // test says, and with `refresh` the desktop parts rebuilt. Nothing without a current test.
    void expandAgain(int focusIndex, bool refresh = true);
    void removeAndExpandAgain(int focusIndex) {
        removeListChildren();
        expandAgain(focusIndex);
    }
    int liveListChildren() const;

    // ---- The table's actions, one per row ----
    void focusChanged(const std::wstring& id, const Texts& texts);
    void collapseAndRefresh(const std::wstring& id, const Texts& texts);
    void scrollUpDown(const std::wstring& id, const Texts& texts);
    void ignore(const std::wstring&, const Texts&) {}
    void showKeyboard(const std::wstring& id, const Texts& texts);
    void comboBoxUpdated(const std::wstring& id, const Texts& texts);
    void updateLoadField(const std::wstring& id, const Texts& texts);
    void saveDataFields(const std::wstring& id, const Texts& texts);
    void editFieldUpdated(const std::wstring& id, const Texts& texts);
    void openStepKindPopup(const std::wstring& id, const Texts& texts);
    void insertStepOfKind(const std::wstring& id, const Texts& texts);
    void deleteStep(const std::wstring& id, const Texts& texts);
    void deleteCoefficient(const std::wstring& id, const Texts& texts);
    void expandStep(const std::wstring& id, const Texts& texts);
    void collapseStep(const std::wstring& id, const Texts& texts);
    void selectCoefficients(const std::wstring& id, const Texts& texts);
    void closeSelectCoefficients(const std::wstring& id, const Texts& texts);
    void coefficientShortcut(const std::wstring& id, const Texts& texts);
    void toggleSectionExpansion(const std::wstring& id, const Texts& texts);
    void updateSelectedCoefficient(const std::wstring& id, const Texts& texts);
    void toggleOption(const std::wstring& id, const Texts& texts);
    void loadDistanceToggle(const std::wstring& id, const Texts& texts);
    // Naming and saving.
    void saveTestNormally(const std::wstring& id, const Texts& texts);
    void namedAndIncTestNo(const std::wstring& id, const Texts& texts);
    void testNamed(const std::wstring& id, const Texts& texts);
    void testNamedAlways(const std::wstring& id, const Texts& texts);
    // Leaving the editor.
    void done(const std::wstring& id, const Texts& texts);
    void abandonTest(const std::wstring& id, const Texts& texts);
    void doneAndReset(const std::wstring& id, const Texts& texts);
    void undo(const std::wstring& id, const Texts& texts);
    void quitTestEditing(const std::wstring& id, const Texts& texts);

    using Action = void (KvFormTestSteps::*)(const std::wstring& id, const Texts& texts);
    struct Row {
        const wchar_t* id;
        Action action;
        // Without a current test the event is left alone.
        bool needsTest;
    };
    static const Row kTable[];

    // It holds the test it shows for as long as it lives.
    SmartCountedPtr<ZendalLayoutListWindow> m_stepList;
};
