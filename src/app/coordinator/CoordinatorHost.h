#pragma once

#include "SmartCountedPtr.h"

#include <functional>
#include <source_location>
#include <string>

class ZendalLayoutWindow;

// What the Coordinator asks of the windows above the application core: the pages and toolbars it
// builds by class name, the run list and the run table, the test builder's templates, the popups, and
// the settings pages' own operations. Several screens answer it, so each fills its own slots at start-up
// (a part maker per class name, the prompt writer); until then a part is a plain window of the
// container's size and every other call does nothing. GUI thread only.
class CoordinatorHost {
public:
    using Window = SmartCountedPtr<ZendalLayoutWindow>;
    using PartMaker = std::function<Window(int width, int height)>;
    using PromptWriter = std::function<void(const std::wstring& text)>;
    using RunRowCounter = std::function<int()>;
    using RunRowSelector = std::function<void(int row)>;
    using CellEditEnder = std::function<void()>;
    using OverloadPromptShower = std::function<void()>;
    using SettingsMenuReleaser = std::function<void()>;
    using TemplateTestBuilder = std::function<void(const std::wstring& command)>;
    using PromptOneFieldShower = std::function<void(
        const std::wstring& promptKey, const std::wstring& secondText, const std::wstring& initialValue,
        int editorKind, int modal, int editChars, const std::wstring& doneKey, const std::wstring& cancelKey,
        const std::wstring& replyEvent)>;

    CoordinatorHost() = default;
    CoordinatorHost(const CoordinatorHost&) = delete;
    CoordinatorHost& operator=(const CoordinatorHost&) = delete;
    virtual ~CoordinatorHost();

    // ---- Pages and toolbars: made at (0, 0) with the container's size and an empty name ----
    // An empty class name, or one no screen registered, stands for a plain window.
    virtual Window makePart(const std::wstring& className, int width, int height);
    // The maker of one class's parts; a second registration of a name replaces the first, an empty
    // maker removes it.
    static void registerPart(const std::wstring& className, PartMaker maker,
                             std::source_location where = std::source_location::current());
    static bool hasPart(const std::wstring& className);

    // ---- The run list and the run table ----
    // The run table's open cell edit box is closed and what was typed stored; the installed ender does
    // it, nothing without one.
    virtual void endCellEdit();
    // Empty goes back to ending nothing.
    static void setCellEditEnder(CellEditEnder ender,
                                 std::source_location where = std::source_location::current());
    // The run list's rows; the installed counter answers, 0 without one.
    virtual int runRowCount() const;
    // A click with column -1 that selects the run of the row; the installed selector makes it.
    virtual void selectRunRow(int row);
    // Empty goes back to no rows and no selection.
    static void setRunRowCounter(RunRowCounter counter,
                                 std::source_location where = std::source_location::current());
    static void setRunRowSelector(RunRowSelector selector,
                                  std::source_location where = std::source_location::current());
    // The current test's first selected run draws its graphs again.
    virtual void flagSelectedRunChanged();
    // The operator picks a stored run's data file (".vntrundata" added to a name without one); empty
    // when the operator cancels or the chooser fails.
    virtual std::wstring chooseRunFileToImport();
    // The current test imports the stored run from its two files; nothing without a current test.
    virtual void importStoredRun(const std::wstring& coefficientPath, const std::wstring& dataPath);

    // ---- The test builder ----
    // The built-in template named by its command ("LoadTemplate" ...), or "TestsStepsMode" for a blank
    // test, becomes the current test; the installed builder makes it, nothing without one.
    virtual void buildTemplateTest(const std::wstring& command);
    // Empty goes back to building nothing.
    static void setTemplateTestBuilder(TemplateTestBuilder builder,
                                       std::source_location where = std::source_location::current());

    // ---- Popups and the settings menu ----
    // The one-field prompt for the overload-protection code ("DisableOverloadPasswordEntered"); the
    // installed shower opens it, nothing without one.
    virtual void showOverloadPrompt();
    // Empty goes back to showing nothing.
    static void setOverloadPromptShower(OverloadPromptShower shower,
                                        std::source_location where = std::source_location::current());
    // The settings menu's value record and load editor; the installed releaser lets them go, nothing
    // without one.
    virtual void releaseSettingsMenuObjects();
    // Empty goes back to releasing nothing.
    static void setSettingsMenuReleaser(SettingsMenuReleaser releaser,
                                        std::source_location where = std::source_location::current());
    // The text of the prompt strip above the record pages; the installed writer shows it.
    virtual void setManagerPrompt(const std::wstring& text);
    // Empty goes back to keeping the text only.
    static void setPromptWriter(PromptWriter writer,
                                std::source_location where = std::source_location::current());
    const std::wstring& managerPrompt() const { return m_managerPrompt; }

    // ---- Settings operations the pages' owners carry out ----
    // The tests list is updated and its recent tests re-sorted.
    virtual void refreshTestList();
    // The squareness settings' angle and switch into the position transforms.
    virtual void applySquarenessToTransforms();
    // The load-cell and output settings to the controller, as one command group.
    virtual void sendStandSetupToController();
    // The tests settings' "AllowLockedTestsEdited" is "Yes".
    virtual bool allowLockedTestsEdited() const;

    // ---- The main screen's prompts and test commands ----
    // The one-field prompt, modal and centred; confirming it posts the reply event. The installed shower
    // opens it, nothing without one.
    virtual void showPromptOneField(const std::wstring& promptKey, const std::wstring& secondText,
                                    const std::wstring& initialValue, int editorKind, int modal,
                                    int editChars, const std::wstring& doneKey, const std::wstring& cancelKey,
                                    const std::wstring& replyEvent);
    // Empty goes back to showing nothing.
    static void setPromptOneFieldShower(PromptOneFieldShower shower,
                                        std::source_location where = std::source_location::current());
    // The rename edit box takes typed text from the screen keyboard (started by default).
    virtual void showOnScreenKeyboard();
    // The paused-by-step flag cleared and the current test stopped with "User manually stopped Test".
    virtual void stopTestByStep();
    // A pending extensometer pause is cleared (the main screen's services keep it); nothing is sent.
    virtual void cancelExtensometers(bool send);

    // The installed host (a test double first, ZendalInstanceSeam), else the one of plain windows.
    static CoordinatorHost& current();
    // Null goes back to the default. The host must outlive its use.
    static void install(CoordinatorHost* host, std::source_location where = std::source_location::current());

private:
    std::wstring m_managerPrompt;
};
