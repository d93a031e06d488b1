#pragma once

#include "ZendalLayoutWindow.h"

#include <string>

// The lower-left area while the Coordinator's lower-left view is the results view ("Zodi-LEView") or the
// coefficient definition view ("Zodi-CoefDefinition"): it holds the one or the other, draws the test's
// status band below the results, runs one engine tick of the current test each frame, and turns the two
// views' commands into view switches posted to the product. A new panel comes with every rebuild of the
// area; which coefficient the definition view shows outlives the panels (definitionContext). Building
// without a current test throws BaseException "operator->() NULL PTR". GUI thread only.
class PanelLowerLeft : public ZendalLayoutWindow {
public:
    // What the next definition view shows: written by the event handler, read by the build.
    struct DefinitionContext {
        std::wstring name;
        std::wstring idText;
        std::wstring label;
    };

    PanelLowerLeft(int x, int y, int width, int height);
    ~PanelLowerLeft() override;

    // The prompt strip names the test (with its version under [Tests] VersionInTitle 1), then the results
    // view (border grey, 80 pixels left free below) or the definition view is the only child.
    void build() override;
    // One tick of the current test, then the children's animation.
    void animate() override;
    // Only while the test has shown runs, results or runs: the three blue frames of the definition view.
    void paintBackground(DeviceContext dc) override;
    // Under the same condition, with the results view: the test's status band along the bottom.
    void paintContent(DeviceContext dc) override;
    // The named events of the results and definition views (code 300); any other goes to the base.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;

    static DefinitionContext& definitionContext();

private:
    void rebuildInPlace();
    // "Undo" and "Done" of a standing test: saved over its file first; a failed save stays (reported).
    void leaveForTestsView();
};

// The title the prompt strip shows for the test: its name, with " v" and its version under INI [Tests]
// VersionInTitle 1.
std::wstring TestTitleForPrompt(const std::wstring& name, int version);
