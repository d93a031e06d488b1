/*
 * Times one frame of the message page's list against one frame of a plain list view with the same
 * row count and message texts, both painted onto one cairo image surface. Scene first puts the
 * main object, colours, phrases and warning messages in place, since the page is built and painted
 * while they are installed; PlainMessages needs only its own strings. The benchmark loop paints
 * the two lists in turn and sums their times separately. An untimed repaint of each list then
 * checks for rows without text before the mean times become counters.
 */
#include "ColorCatalogSource.h"
#include "DefaultColorCatalog.h"
#include "ManagerPrompt.h"
#include "NimbralOSMain.h"
#include "NimbralOSTextStyle.h"
#include "NimbralOSXPDeviceContext.h"
#include "OSMainAccess.h"
#include "PaintedPicture.h"
#include "QuorbitFormMessage.h"
#include "QuorbitWarningMessageManager.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutListWindow.h"
#include "ZendalListView.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

// Both sides derive from this count: the messages and phrases in Scene, the plain list's rows and
// texts, and the first row shown. Changing it here keeps them equal.
constexpr int kRows = 500;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

class BenchOSMain : public NimbralOSMain {
public:
    SmartCountedPtr<NimbralOSTextStyle> newTextStyle(const std::wstring& name, int size, int flags) override {
        return SmartCountedPtr<NimbralOSTextStyle>(new NimbralOSTextStyle(name, size, flags));
    }
};

// The key ties a message to its phrase: Scene uses it for the message's guid and again for the
// phrase, so row 7 is "ErrM7" in both places.
std::wstring MessageKey(int row) {
    return L"ErrM" + std::to_wstring(row);
}
std::wstring MessageText(int row) {
    return L"Warning message number " + std::to_wstring(row) +
           L": the measurement needs the operator's attention";
}

// The peer: the same two columns and texts, held in memory, with the page's colours.
class PlainMessages : public ZendalListView {
public:
    PlainMessages() {
        for (int row = 0; row < kRows; ++row)
            m_texts.push_back(MessageText(row));
    }
    int rowCount() override { return kRows; }
    int columnCount() override { return 2; }
    // With kWidth at 1280 the text column is 2000 wide, so it runs past the picture's right edge.
    int columnWidth(int column) override { return column == 0 ? 100 : std::max(kWidth, 2000); }
    bool hasHeaderRow() override { return true; }
    bool showsScrollIndicator() override { return true; }
    std::wstring columnHeader(int column) override { return column == 0 ? L"On" : L"Message"; }
    // The row indexes m_texts unchecked, so it must stay within 0 to kRows - 1, the range
    // rowCount() announces.
    std::wstring cellText(int column, int row, int) override { return column == 0 ? L"Yes" : m_texts[row]; }
    ListViewColour cellTextColour(int, int) override { return ListViewColour{}; }

private:
    std::vector<std::wstring> m_texts;
};

// What both runs need: the main object, colours, phrases of every message and 500 messages.
struct Scene {
    Scene() : m_english(new ZendiTextLanguagePhraseList(L"en", L"English")) {
        m_phrases.addLanguageList(m_english);
        m_phrases.setCurrentLanguage(L"en");
        m_english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(L"Yes", L"Yes", L"")));
        m_messages.clear();
        for (int row = 0; row < kRows; ++row) {
            m_messages.addRecord(new QuorbitWarningMessage(ZendalDataGuid(MessageKey(row))));
            m_english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(
                new ZendiTextPhrase(MessageKey(row), MessageText(row), L"")));
        }
    }

    // Declaration order matters from here on: each object stands before the Scoped that receives
    // it, and members are destroyed in reverse, so a Scoped ends while its object still exists.
    SmartCountedPtr<NimbralOSMain> m_osMain{new BenchOSMain};
    OSMainAccess::Scoped m_useOSMain{m_osMain};
    DefaultColorCatalog m_colours;
    ZendalInstanceSeam<ColorCatalogSource>::Scoped m_useColours{&m_colours};
    ZendiTextManager m_phrases;
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_usePhrases{&m_phrases};
    SmartCountedPtr<ZendiTextLanguagePhraseList> m_english;
    ManagerPrompt m_prompt;
    ZendalInstanceSeam<ManagerPrompt>::Scoped m_usePrompt{&m_prompt};
    QuorbitWarningMessageManager m_messages;
    ZendalInstanceSeam<QuorbitWarningMessageManager>::Scoped m_useMessages{&m_messages};
};

// Each iteration paints one frame of the page's list and one of the peer's, each timed; the counters
// give both mean frame times, their ratio and whether the page's frame keeps within 16 ms.
void BM_MessagePageListAgainstPlainList(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    // Declared first so that it is destroyed last, after the page and both lists.
    Scene scene;
    const SmartCountedPtr<QuorbitFormMessage> page(new QuorbitFormMessage(0, 0, kWidth, kHeight, L""));
    page->build();
    ZendalLayoutListWindow& pageList = *page->listWindow();
    PlainMessages view;
    // The list gets a bare pointer to view, which is declared earlier and so outlives it.
    const SmartCountedPtr<ZendalLayoutListWindow> peerList(
        new ZendalLayoutListWindow(10, 10, kWidth - 20, kHeight - 20, &view));
    // Both start at row 250 of 500, so they paint from the middle of the list.
    for (ZendalLayoutListWindow* list : {&pageList, peerList.get()})
        list->setFirstRow(kRows / 2);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    double pageMs = 0.0;
    double peerMs = 0.0;
    {
        // The inner block releases this device context before the surface it draws on is
        // destroyed.
        const SmartCountedPtr<NimbralOSDeviceContext> dc(new NimbralOSXPDeviceContext(surface));
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            pageList.paintContent(dc);
            // Flushed inside the timed span, so drawing still pending is charged to the list that
            // caused it.
            cairo_surface_flush(surface);
            const Clock::time_point middle = Clock::now();
            peerList->paintContent(dc);
            cairo_surface_flush(surface);
            const Clock::time_point end = Clock::now();
            pageMs += std::chrono::duration<double, std::milli>(middle - start).count();
            peerMs += std::chrono::duration<double, std::milli>(end - middle).count();
        }
        // Each list, painted once more on its own, shows a text in every row it shows.
        for (ZendalLayoutListWindow* list : {&pageList, peerList.get()}) {
            // The lists share the surface, and in the loop the plain one painted last; each needs
            // a fresh paint before its own rows are examined.
            list->paintContent(dc);
            if (ListRowsWithoutText(*list, surface) != 0) {
                state.SkipWithError(list == &pageList ? "a row of the message page was painted without its text"
                                                      : "a row of the plain list was painted without its text");
                break;
            }
        }
    }
    cairo_surface_destroy(surface);
    const double frames = static_cast<double>(state.iterations());
    state.counters["page_ms"] = pageMs / frames;
    state.counters["plain_ms"] = peerMs / frames;
    state.counters["page_over_plain"] = peerMs > 0.0 ? pageMs / peerMs : 0.0;
    // Judged on the mean, not the slowest frame: 1200 ms over 100 frames gives 12 and passes, even
    // if one frame took 20.
    state.counters["within_16ms"] = pageMs / frames <= 16.0 ? 1 : 0;
}

} // namespace

BENCHMARK(BM_MessagePageListAgainstPlainList)->Unit(benchmark::kMillisecond);
