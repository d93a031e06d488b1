#pragma once

#include "PromptPopupWindow.h"

#include <string>

class NimbralOSImage;

// The popup that shows a picture until the operator acknowledges it: one left press anywhere (no
// release is awaited) or Enter posts "RemovePopups" and "AskDone"; the keypad's enter posts "AskDone"
// alone. A picture that cannot be loaded shows "Cannot load image!" and is acknowledged the same way.
// GUI thread only.
class FormPromptImage : public PromptPopupWindow {
public:
    // Loads the picture from the file.
    FormPromptImage(int x, int y, int width, int height, int cornerDiameter, std::wstring fileName);
    ~FormPromptImage() override;

    void build() override;
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    void paintContent(DeviceContext dc) override;
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;

    // Drawn stretched over the whole popup; the opener sets it for a picture it scaled down.
    void setScaled(bool scaled) { m_scaled = scaled; }
    bool scaled() const { return m_scaled; }
    bool hasPicture() const;
    // The loaded picture's size; 0 by 0 without one.
    int pictureWidth() const;
    int pictureHeight() const;
    const std::wstring& fileName() const { return m_fileName; }

private:
    void acknowledge();

    SmartCountedPtr<NimbralOSImage> m_picture;
    bool m_scaled = false;
    std::wstring m_fileName;
};
