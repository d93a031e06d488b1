// The product's trace of the messages it queues and handles, as the log viewer shows it, while the
// keypad types into a masked box.

#include "../settings/stand/DeflectionTestSupport.h"
#include "AppTestSupport.h"

#include "TarvishProductBasicDro.h"
#include "TempDataFolder.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalEditingGeneral.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class KeypadTraceTest : public TempDataFolder {
protected:
    SmartCountedPtr<PlainOSMain> m_osMain{new PlainOSMain};
    OSMainAccess::Scoped m_useMain{m_osMain};
};

TEST_F(KeypadTraceTest, KeypadDigitsForAMaskedBoxNeverReachTheLog) {
    // The capture must be able to see what this process logs; if the writer is bound elsewhere,
    // the searches below would prove nothing, so the test is skipped.
    DebugLogCapture log;
    if (!log.reachesWriter())
        GTEST_SKIP() << "the debug-log writer of this process is bound to another runtime folder; "
                        "run this test on its own (ctest does)";
    TarvishProductBasicDro product;
    ZendalInstanceSeam<TarvishProduct>::Scoped useProduct(&product);
    const SmartCountedPtr<ZendalLayoutWindow> top(new ZendalLayoutWindow(0, 0, 400, 300, L"top"));
    product.setTopWindow(top);
    // Makes an edit box that holds an empty text of up to eight characters and adds it to the top
    // window, where the product can find it.
    const auto box = [&top](bool masked) {
        SmartCountedPtr<ZendalEditing> editor(new ZendalEditingGeneral(L"Pin"));
        editor->setMaxLength(8);
        editor->setMasked(masked);
        SmartCountedPtr<ZendalLayoutEditBox> made(new ZendalLayoutEditBox(
            L"Pin", 0, 0, 100, 30, SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString(L"")), editor, L"",
            false));
        top->addChild(made);
        return made;
    };
    // Posts one key message per digit and only then processes the queue, so the trace holds all
    // "Posting" lines before the handling lines.
    const auto typeDigits = [&product](const std::wstring& digits) {
        for (const wchar_t digit : digits)
            product.postMessage(ZendalDataGuid(std::wstring(L"Keyboard") + digit), 300, {}, {}, {}, {}, {});
        product.processMessages();
    };

    const SmartCountedPtr<ZendalLayoutEditBox> pin = box(true);
    pin->setFocusFlag(true);
    // Empties the log, so that the next text taken covers the typing alone.
    log.takeText();
    typeDigits(L"7294");
    const std::wstring masked = log.takeText();
    // Takes the focus away before the second box gets it, so that later keys have one target.
    pin->setFocusFlag(false);
    EXPECT_EQ(pin->value()->toWideString(), L"7294") << "the box takes the digits";
    for (const wchar_t digit : std::wstring(L"7294"))
        EXPECT_EQ(masked.find(std::wstring(L"Keyboard") + digit), std::wstring::npos) << masked;
    // The trace is not silenced: the message still appears, but under the bare name "Keyboard"
    // without its digit, both when queued and when handled.
    EXPECT_NE(masked.find(L"Posting: Keyboard\n"), std::wstring::npos) << masked;
    EXPECT_NE(masked.find(L"Keyboard BEGIN\nKeyboard END\n"), std::wstring::npos) << masked;

    // A plain box's keys are traced as they are.
    const SmartCountedPtr<ZendalLayoutEditBox> name = box(false);
    name->setFocusFlag(true);
    log.takeText();
    typeDigits(L"5");
    EXPECT_NE(log.takeText().find(L"Posting: Keyboard5\nKeyboard5 BEGIN\nKeyboard5 END\n"),
              std::wstring::npos);
    product.setTopWindow({});
}

} // namespace
