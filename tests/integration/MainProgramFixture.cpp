#include "MainProgramFixture.h"

#include "FormTestResultsView.h"
#include "FormTestView.h"
#include "J4VerticalDesktop.h"
#include "KvDateDiscoveredCoefficient.h"
#include "NimbralOSXPDeviceContext.h"
#include "PanelLowerLeft.h"
#include "PopupMessageBox.h"
#include "PromptPopupWindow.h"
#include "QuorbitChannelManager.h"
#include "SettingsRecord.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutLabel.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhraseDefinition.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cwchar>

// Once the message queue is quiet, the message popups of the start-up are put away, as the operator
// would close them; false while messages are still queued.
bool StartUpMessagesPutAway() {
    TarvishProduct& product = TarvishProduct::instance();
    if (!product.messages().empty())
        return false;
    while (!product.popups().empty())
        product.popups().removeNewest();
    return true;
}

int OpenMessageCount(const std::wstring& text) {
    const PopupWindowList& popups = TarvishProduct::instance().popups();
    int count = 0;
    for (std::size_t index = 0; index < popups.size(); ++index)
        if (const PopupMessageBox* const box = PopupMessageBox::shownBy(*popups.at(index)); box && box->text() == text)
            ++count;
    return count;
}

// A click at the point of the window (in its own coordinates), as the main window receives it.
void ClickAt(const ZendalLayoutWindow& target, int x, int y) {
    for (const ZendalLayoutWindow* window = &target; window; window = window->parent()) {
        x += window->x();
        y += window->y();
    }
    ScriptedApplication::click(x, y);
}

// The first live button of the tree that posts the id.
const ZendalLayoutWindow* FindButton(const ZendalLayoutWindow& root, const wchar_t* id) {
    if (const auto* button = dynamic_cast<const ZendalLayoutButton*>(&root))
        if (button->eventId().text() == id)
            return &root;
    for (const auto& child : root.children())
        if (!child->isMarkedForRemoval())
            if (const ZendalLayoutWindow* found = FindButton(*child, id))
                return found;
    return nullptr;
}

bool ClickRightButton(const PromptPopupWindow& question) {
    for (int y = 0; y < question.height(); y += 4)
        for (int x = 0; x < question.width(); x += 4)
            if (question.buttonAt(x, y, false) == 1) {
                ClickAt(question, x + 2, y + 2);
                return true;
            }
    return false;
}

ZendalLayoutEditBox* FindEditBox(ZendalLayoutWindow& root, const wchar_t* id) {
    if (auto* const box = dynamic_cast<ZendalLayoutEditBox*>(&root); box && box->key().text() == id)
        return box;
    for (const auto& child : root.children())
        if (!child->isMarkedForRemoval())
            if (ZendalLayoutEditBox* const found = FindEditBox(*child, id))
                return found;
    return nullptr;
}

// A window's rectangle in its parent: x, y, width, height.
std::array<int, 4> RectangleOf(const ZendalLayoutWindow& window) {
    return {window.x(), window.y(), window.width(), window.height()};
}

// A login page as the operator sees it: as large as the application window, its frame (its first child)
// centred 40 pixels above the middle, and each named 96 by 64 button 10 pixels in from its bottom corner.
void ExpectLoginPageLayout(const ScriptedApplication& application, const ZendalLayoutWindow& page,
                           std::initializer_list<std::pair<const wchar_t*, int>> corners) {
    const int width = page.width();
    const int height = page.height();
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(application.width(), application.height()));
    ASSERT_FALSE(page.children().empty());
    const ZendalLayoutWindow& frame = *page.children().front();
    EXPECT_EQ(RectangleOf(frame), (std::array<int, 4>{(width - frame.width()) / 2,
                                                      (height - frame.height()) / 2 - 40, frame.width(),
                                                      frame.height()}))
        << "the frame";
    for (const auto& [id, mode] : corners) {
        const ZendalLayoutWindow* button = nullptr;
        for (const auto& child : page.children())
            if (child->id().text() == id)
                button = child.get();
        ASSERT_TRUE(button) << Vantrel::Text::ToUtf8(id);
        const int x = mode == ZendalLayoutWindow::kPlaceBottomLeft ? 10 : width - 10 - 96;
        EXPECT_EQ(RectangleOf(*button), (std::array<int, 4>{x, height - 10 - 64, 96, 64}))
            << Vantrel::Text::ToUtf8(id);
    }
}

J4VerticalDesktop* ShownDesktop(ScriptedApplication* application) {
    return application ? dynamic_cast<J4VerticalDesktop*>(application->shownPage()) : nullptr;
}

// What the Coordinator shows in the desktop's centre area.
ZendalLayoutWindow* CentrePage() {
    const SmartCountedPtr<ZendalLayoutWindow>& centre = Coordinator::instance().centreArea();
    if (!centre)
        return nullptr;
    for (const auto& child : centre->children())
        if (!child->isMarkedForRemoval())
            return child.get();
    return nullptr;
}
// The codes of the relayed commands from the mark on.
std::vector<std::int32_t> CodesFrom(const std::vector<ControllerCommand>& commands, std::size_t mark) {
    std::vector<std::int32_t> codes;
    for (std::size_t index = mark; index < commands.size(); ++index)
        codes.push_back(commands[index].m_code);
    return codes;
}

// Whether `wanted` stands in `codes` in its order, other commands of the stand between them.
bool InOrder(const std::vector<std::int32_t>& codes, const std::vector<std::int32_t>& wanted) {
    auto next = wanted.begin();
    for (const std::int32_t code : codes)
        if (next != wanted.end() && code == *next)
            ++next;
    return next == wanted.end();
}

// Each row's key and the button size get a definition of a known size (150 by 30), whatever the delivered
// definitions give them.
void DefinePhrasesOf(SettingsRecord& record, std::initializer_list<const wchar_t*> more) {
    ZendiTextManager& texts = ZendiTextManager::instance();
    const auto define = [&texts](const ZendalDataGuid& key) {
        texts.addDefinition(
            SmartCountedPtr<ZendiTextPhraseDefinition>(new ZendiTextPhraseDefinition(key, 20, 150, 30, 1)));
    };
    for (std::int32_t i = 0; i < record.size(); ++i)
        define(record.at(i)->key());
    for (const wchar_t* const key : more)
        define(ZendalDataGuid(key));
}

// The setup menu's phrases (its buttons take their size from "Channels"), as the program's text
// definitions give them.
void DefineSetupMenuPhrases() {
    DefinePhrasesOf(*QuorbitChannelManager::instance().at(0), {L"Channels", L"cName"});
}

void SavePicture(ZendalLayoutWindow& window, const std::string& name) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, window.width(), window.height());
    const SmartCountedPtr<NimbralOSXPDeviceContext> dc(new NimbralOSXPDeviceContext(surface));
    PaintOnto(window, dc);
    EXPECT_TRUE(dc->saveAsPng(name + ".png")) << name;
    cairo_surface_destroy(surface);
}

void PaintOnto(ZendalLayoutWindow& window, const SmartCountedPtr<NimbralOSXPDeviceContext>& dc) {
    const int x = window.x();
    const int y = window.y();
    window.setPosition(0, 0);
    window.paint(SmartCountedPtr<NimbralOSDeviceContext>(dc));
    window.setPosition(x, y);
}


// The phrases and texts the results view draws.
class ResultsTextRecorder : public NimbralOSDeviceContext {
public:
    void drawPhraseWrapped(int, int, int, int, NimbralOSColor, const ZendalDataGuid& key, Style,
                           bool) override {
        m_texts.push_back(L"phrase:" + key.text());
    }
    void drawPhraseCentred(int, int, int, int, NimbralOSColor, const ZendalDataGuid& key, Style) override {
        m_texts.push_back(L"phrase:" + key.text());
    }
    int drawTextTwoStyles(int, int, int, int, NimbralOSColor, const std::wstring& text, Style,
                          Style) override {
        m_texts.push_back(text);
        return 100;
    }
    void drawTextRight(int, int, int, int, NimbralOSColor, const std::wstring& text, Style) override {
        m_texts.push_back(text);
    }
    void drawTextWrapped(int, int, int, int, NimbralOSColor, const std::wstring& text, Style, bool) override {
        m_texts.push_back(text);
    }
    // A load's value, drawn with its sign.
    void drawSignedText(int, int, int, int, NimbralOSColor, const std::wstring& text, Style, int, bool) override {
        m_texts.push_back(text);
    }
    std::vector<std::wstring> m_texts;
};

// What the results view of the lower-left panel draws now; empty without the panel and its view.
std::vector<std::wstring> ShownResults() {
    auto* const view = LowerLeftPage<FormTestResultsView>();
    if (!view)
        return {};
    const SmartCountedPtr<ResultsTextRecorder> dc(new ResultsTextRecorder);
    view->paintContent(dc);
    return dc->m_texts;
}

double ShownResult(const std::wstring& label) {
    const std::vector<std::wstring> texts = ShownResults();
    const auto found = std::find(texts.begin(), texts.end(), label);
    if (found == texts.end() || found + 1 == texts.end())
        return std::nan("");
    return std::wcstod((found + 1)->c_str(), nullptr);
}

// The operator's first steps of the results cases: the fixture test saved with one result the data
// step shows (the run's date, which every run fills), opened with "RunTest", run once and its run's row
// picked in the run list. `beforeStart` runs once the opened test's panel shows, before "StartTest".
std::vector<ScriptedApplication::Step> RunFixtureOnceSteps(std::function<void()> beforeStart) {
    const auto post = [](const wchar_t* id) { ScriptedApplication::post(id); };
    return {
        [post] {
            if (ScriptedApplication::currentState() != L"StandardDesktop" ||
                !dynamic_cast<FormTestView*>(CentrePage()) || !StartUpMessagesPutAway())
                return false;
            MakeFixtureTest();
            const KvCoefficientPtr date = MakeCounted<KvDateDiscoveredCoefficient>();
            date->setLabel(L"Run date");
            date->setDisplayInResults(true);
            gKvTestPtr->findDataStep()->dataCoefficients()->push_back(date);
            EXPECT_TRUE(SaveCurrentTest(gKvTestPtr, L"Fixture.vnttestdef", true));
            gKvTestPtr.reset();
            TestManager::instance().refresh({});
            TestManager::instance().deselectAll();
            TestManager::instance().selectByName(kFixture);
            post(L"RunTest");
            return true;
        },
        [post, beforeStart] {
            if (!gKvTestPtr || gKvTestPtr->testName() != kFixture ||
                !dynamic_cast<PanelLowerLeft*>(CentrePage()))
                return false;
            beforeStart();
            post(L"StartTest");
            return true;
        },
        [] {
            // The run has ended and the operator picks its row in the run list.
            if (!gKvTestPtr || gKvTestPtr->isRunning() || gKvTestPtr->runs().size() != 1)
                return false;
            CoordinatorHost::current().selectRunRow(0);
            return true;
        },
    };
}
