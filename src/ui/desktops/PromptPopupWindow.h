#pragma once

#include "ZendalLayoutRoundedWindow.h"

#include <functional>
#include <string>
#include <vector>

// The rounded popup through which a prompt asks the operator and answers by posted messages only. Its
// buttons are regions of the popup, side by side in a band at its bottom (from `bandTop` to the bottom
// edge), each labelled with a phrase; the popup draws them itself. Where two regions share a border
// column the button further right takes a press and the button further left takes a release. The
// subclasses decide what each button posts. GUI thread only.
class PromptPopupWindow : public ZendalLayoutRoundedWindow {
public:
    static constexpr int kNoButton = -1;
    // The leftmost button of the band.
    static constexpr int kLeftButton = 0;
    static constexpr int kCornerDiameter = 20;

    // The labels are phrase keys, left to right.
    PromptPopupWindow(int x, int y, int width, int height, int cornerDiameter,
                      std::vector<std::wstring> labels);
    ~PromptPopupWindow() override;

    // Left to right from 0; kNoButton when the point is on none (the release's choice when `press` is
    // false).
    int buttonAt(int x, int y, bool press) const;
    // The button the current press began on.
    int pressedButton() const { return m_pressedButton; }
    int buttonCount() const { return static_cast<int>(m_labels.size()); }
    // Whether the point lies in the button's region, bounds included.
    bool insideButton(int button, int x, int y) const;
    // The top of the button band.
    virtual int bandTop() const;

protected:
    // The height of the edit boxes the prompts and the login lay out, and the id of a prompt's field.
    static constexpr int kBoxHeight = 40;
    static constexpr const wchar_t* kFieldId = L"PromptOneId";

    // A left press inside the hit bounds while visible, or a move or left release while the popup holds
    // the mouse capture.
    bool acceptsPointer(const ZendalLayoutEvent& event);
    // Capture and pressed look; the pressed button is the one under the point (the press's choice).
    void beginPress(const ZendalLayoutEvent& event);
    // Releases the capture and clears the pressed look; answers the button under the point.
    int endPress(const ZendalLayoutEvent& event);
    void setPressedButton(int button) { m_pressedButton = button; }
    // The buttons' pointer input: a left press begins (true); a left release on a button hands it to
    // answerButton and answers false; with `pressFollowsPointer` a move keeps the pressed look only over
    // the pressed button (true); anything else redraws (true).
    bool handleButtonInput(const ZendalLayoutEvent& event, bool pressFollowsPointer);
    // What a release on the button does; nothing in the base.
    virtual void answerButton(int button);
    void setLabels(std::vector<std::wstring> labels) { m_labels = std::move(labels); }

    // Painting in steps: the clipped shaded panel, a button's fill and caption, the grey separators
    // (the band's top edge and the borders between buttons), then the clip restored and the black
    // rounded outline.
    void paintPanel(DeviceContext dc);
    void paintButton(DeviceContext dc, int button);
    void paintButtons(DeviceContext dc);
    void paintSeparators(DeviceContext dc);
    void finishPanel(DeviceContext dc);

    // The keypads' and keyboard's enter ("Done", "MeasEnter", "KeyboardEnterField") and their cancel
    // ("Cancel", "Quit"), as named events of code 300.
    enum class KeypadKey { kEnter, kCancel, kOther };
    static KeypadKey KeypadKeyOf(const ZendalDataGuid& key, int code);
    // The keypad's enter takes the focus away, runs `onEnter` (when given) and closes the on-screen
    // keyboard (answering 6200); its cancel closes the keyboard before the base handling; the rest is the
    // base's.
    int handleKeypadEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                          std::wstring text3, std::wstring text4, std::wstring text5,
                          const std::function<void()>& onEnter);
    // The phrase of a known phrase key, else the text as it stands.
    static std::wstring PhraseOrVerbatim(const std::wstring& text);

    // The text style "Segoe UI Semibold" of the size (style flags as given).
    static SmartCountedPtr<NimbralOSTextStyle> Style(int size, int flags = 0);
    // The look of the prompts' edit boxes and choice button: white, black border and text, size 32.
    static void StyleField(ZendalLayoutWindow& field);
    // Posts the event with code 300 and the first text; the others are empty.
    static void PostAnswer(const std::wstring& event, const std::wstring& text1 = {});

private:
    int buttonLeft(int button) const;

    std::vector<std::wstring> m_labels;
    int m_pressedButton = kNoButton;
};
