#pragma once

#include "DataViewColumnChooserShown.h"
#include "SmartCountedPtr.h"
#include "ZendalLayoutWindow.h"

#include <string>
#include <vector>

class LayoutObscurringWindow;

// The middle of the vertical desktop. By the desktop setting "BigCenterMode" it holds the graph pane of
// the current test, the data view (or the tolerance table), the statistics view, and in the graph-only
// modes the run list with its multiple-selection button; the data modes may show the column chooser at
// the right edge, with a shade over the rest of the desktop. Over everything it paints the oldest of the
// queued notices in its lower right corner. Rebuilt from scratch on a mode change and on every toggle of
// the chooser. GUI thread only.
class FormBigCenterPanel : public ZendalLayoutWindow {
public:
    static constexpr int kChooserWidth = 120;
    static constexpr double kNoticeSeconds = 3.0;

    // Named "Unknown"; the column chooser starts closed.
    FormBigCenterPanel(int x, int y, int width, int height);
    ~FormBigCenterPanel() override;

    // Nothing while the main window is minimized or no test is current.
    void build() override;
    // The oldest notice over the children, then the base's end of clip.
    void endClip(DeviceContext dc) override;
    // The left edge line; "NoTestSelected" without a current test.
    void paintContent(DeviceContext dc) override;
    // "ShowAvailableDataViewColumns" toggles the chooser and "CoordinatorModeChange" rebuilds (both
    // answer 6202); everything else goes to the children.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;

    const SmartCountedPtr<LayoutObscurringWindow>& shade() const { return m_shade; }

private:
    void buildGraphOnly();
    // The data view and the statistics view under an optional graph pane of height `graphHeight`.
    void buildDataModes(const std::wstring& mode, int graphHeight, int sigmaHeight);
    void addPart(const Window& part, bool whiteBackground = true);
    void rebuild() override;
    void releaseShade();

    SmartCountedPtr<LayoutObscurringWindow> m_shade;
};

// A notice for the big centre panel's corner: queued, and the notice timer restarted with 3 seconds.
void ShowCenterPanelNotice(const std::wstring& text);
// The queued notices, oldest first.
const std::vector<std::wstring>& CenterPanelNotices();
// The queue emptied and the chooser closed, as at start.
void ResetCenterPanelState();
