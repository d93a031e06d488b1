/*
 * Shows one help topic as list rows and keeps a trail of the topics visited. Painting starts at
 * beginClip, which compares the help manager's topic with the one shown and, if they differ,
 * extends the trail and loads the record through showTopic; drawCell then draws the rows and notes
 * where links lie. A touch is looked up in those noted ranges, so it refers to the last paint.
 * showTopic also sets the manager's topic, which keeps the next paint from taking the page's own
 * change for a new one.
 */
#include "QuorbitFormHelp.h"

#include "DataFolder.h"
#include "LayoutCodes.h"
#include "LayoutPageWindow.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSImage.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "RequestRedraw.h"
#include "UiFont.h"
#include "ZendalHelp.h"
#include "ZendalHelpIndexManager.h"
#include "ZendalHelpManager.h"
#include "ZendalLayoutButton.h"
#include "ZendalLayoutListWindow.h"
#include "ZendiTextManager.h"

#include <algorithm>

namespace {

// Indexed by the kind, 0 to 2, in step with kKindTabs: topic "HelpId7" in kind 1 has the record
// key "HelpId7-P".
constexpr const wchar_t* kKindSuffixes[] = {L"-C", L"-P", L"-Q"};
constexpr const wchar_t* kKindTabs[] = {L"Concept", L"Procedure", L"QuickReference"};
using NimbralOSColors::kWhite;
using NimbralOSColors::kBlack;
constexpr NimbralOSColor kBlue{0, 0, 255, 0};
constexpr NimbralOSColor kDotGrey{128, 128, 128, 0};

// The fields a help record carries before its items; never shown.
bool IsRecordField(const std::wstring& key) {
    return key == L"cCoefId" || key == L"cId" || key == L"HelpOptions" || key == L"HelpType" ||
           key == L"NextId";
}

// One maker for all pages, created on first use, so it can be set before a page exists.
QuorbitFormHelp::NavigationBarMaker& BarMaker() {
    static QuorbitFormHelp::NavigationBarMaker maker;
    return maker;
}

QuorbitFormHelp::NavigationBarFiller& BarFiller() {
    static QuorbitFormHelp::NavigationBarFiller filler;
    return filler;
}

} // namespace

// A page takes the maker at its build, so one already built keeps its bar; the filler is looked up
// at each updateNavigation and changes for it at once.
void QuorbitFormHelp::setNavigationBar(NavigationBarMaker maker, NavigationBarFiller filler) {
    BarMaker() = std::move(maker);
    BarFiller() = std::move(filler);
}

QuorbitFormHelp::~QuorbitFormHelp() = default;

// The rows and the trail are kept. As the topic becomes empty, the next beginClip takes the
// manager's topic for a new one and loads it in kind 1.
void QuorbitFormHelp::reset() {
    m_navigationBar = nullptr;
    m_helpKind = 1;
    m_currentTopic = ZendalDataGuid();
    m_recordKey = ZendalDataGuid();
}

// ---- layout

void QuorbitFormHelp::build() {
    const Window index(
        new ZendalLayoutListWindow(0, 0, 200, height() - 45, &ZendalHelpIndexManager::instance()));
    index->setTextStyle(UiFont(20));
    index->setBackgroundColour(kWhite);
    index->setAnchor(this, kPlaceTopLeft);
    addChild(index);

    // The maker may be unset or answer null; in both cases no bar is added.
    if (BarMaker()) {
        if (const Window bar = BarMaker()(width() - 40, 25)) {
            bar->setTextStyle(UiFont(20));
            bar->setTextColour(kWhite);
            bar->setGapY(5);
            bar->setAnchor(index.get(), kPlaceBelow);
            addChild(bar);
            m_navigationBar = bar.get();
        }
    }

    // The topic takes the width right of the index less 20: on a page 1024 wide with the index
    // ending at 200 that is 804, and each of the three columns gets 268.
    const SmartCountedPtr<LayoutPageWindow> topic(
        new LayoutPageWindow(0, 0, width() - (index->x() + index->width()) - 20, height() - 119, this));
    topic->setEmptyTextKey(ZendalDataGuid(L"NoHelpAvailable"));
    topic->setTextStyle(UiFont(20));
    topic->setBackgroundColour(kWhite);
    topic->setAnchor(index.get(), kPlaceRight);
    addChild(Window(topic));
    m_columnWidth = topic->width() / 3;

    const Window done(new ZendalLayoutButton(ZendalDataGuid(L"Done"), 0, 0, 128, 64, 0));
    done->setAnchor(topic.get(), kPlaceBelowRightAligned);
    addChild(done);
    const Window back(new ZendalLayoutButton(ZendalDataGuid(L"HelpBack"), 0, 0, 128, 64, 1));
    back->setAnchor(topic.get(), kPlaceBelow);
    addChild(back);
    const Window forward(new ZendalLayoutButton(ZendalDataGuid(L"HelpForward"), 0, 0, 128, 64, 1));
    forward->setAnchor(back.get(), kPlaceRight);
    addChild(forward);

    setBackgroundColour(NimbralOSColor{70, 130, 180, 0});
    RequestRedraw();
}

// ---- topics and the trail

void QuorbitFormHelp::showTopic(const ZendalDataGuid& id) {
    // Rows are positions in m_record, so they go before the record does. An id without a record in
    // the current kind ends with no rows but still becomes the current topic.
    m_rows.clear();
    m_linkTargets.clear();
    m_linkStarts.clear();
    m_linkEnds.clear();
    m_currentTopic = id;
    ZendalHelpManager& help = ZendalHelpManager::instance();
    help.setCurrentHelpId(id);
    m_record.reset();
    if (id.isEmpty()) {
        m_recordKey = ZendalDataGuid();
        return;
    }
    m_recordKey = ZendalDataGuid(id.text() + kKindSuffixes[std::clamp(m_helpKind, 0, 2)]);
    if (!help.containsKey(m_recordKey))
        return;
    m_record = help.record(m_recordKey);
    // A row number is not an item number: with record fields at items 0 and 1, row 0 stands for
    // item 2.
    for (std::int32_t i = 0; i < m_record->size(); ++i)
        if (!IsRecordField(m_record->at(i)->key().text()))
            m_rows.push_back(i);
}

// Cuts the trail from the id's old place and appends it: A, B, C with B added becomes A, B. An id
// not yet in the trail cuts nothing.
void QuorbitFormHelp::addToTrail(const ZendalDataGuid& id) {
    if (id.isEmpty())
        return;
    const auto found = std::find(m_trail.begin(), m_trail.end(), id);
    m_trail.erase(found, m_trail.end());
    m_trail.push_back(id);
}

// The flag stays true up to the topic shown: A, B, C with B shown gives true, true, false. A topic
// that is not in the trail gives false for each entry.
void QuorbitFormHelp::updateNavigation() {
    m_navigationEntries.clear();
    const auto shown = std::find(m_trail.begin(), m_trail.end(), m_currentTopic);
    bool reached = shown != m_trail.end();
    for (auto entry = m_trail.begin(); entry != m_trail.end(); ++entry) {
        m_navigationEntries.emplace_back(*entry, reached);
        if (entry == shown)
            reached = false;
    }
    if (m_navigationBar && BarFiller())
        BarFiller()(*m_navigationBar, m_navigationEntries);
}

// The link ranges are emptied even when the topic is unchanged, because drawCell appends them
// again at each paint; otherwise they would pile up and old heights would still catch touches.
void QuorbitFormHelp::followManagerTopic() {
    m_linkTargets.clear();
    m_linkStarts.clear();
    m_linkEnds.clear();
    const ZendalDataGuid topic = ZendalHelpManager::instance().currentHelpId();
    // The one place that leaves the trail empty.
    if (topic.isEmpty()) {
        m_currentTopic = ZendalDataGuid();
        m_recordKey = ZendalDataGuid();
        m_rows.clear();
        m_record.reset();
        m_trail.clear();
        updateNavigation();
        return;
    }
    if (topic == m_currentTopic)
        return;
    // The topic being left goes in first, which drops what came after it: with A, B, C in the
    // trail and A shown, choosing D gives A, D.
    addToTrail(m_currentTopic);
    showTopic(topic);
    addToTrail(m_currentTopic);
    updateNavigation();
}

void QuorbitFormHelp::beginClip(DeviceContext) {
    followManagerTopic();
}

int QuorbitFormHelp::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                                 std::wstring text3, std::wstring text4, std::wstring text5) {
    if (code == LayoutCode::kEvent &&
        (key == ZendalDataGuid(L"HelpBack") || key == ZendalDataGuid(L"HelpForward"))) {
        // Moves along the trail without addToTrail, so the entries after the topic shown stay
        // there for Forward. At either end the topic stays as it is.
        const auto shown = std::find(m_trail.begin(), m_trail.end(), m_currentTopic);
        if (shown != m_trail.end()) {
            const auto position = shown - m_trail.begin();
            if (key == ZendalDataGuid(L"HelpBack") && position > 0)
                showTopic(m_trail[static_cast<std::size_t>(position - 1)]);
            else if (key == ZendalDataGuid(L"HelpForward") &&
                     position + 1 < static_cast<std::ptrdiff_t>(m_trail.size()))
                showTopic(m_trail[static_cast<std::size_t>(position + 1)]);
        }
        updateNavigation();
        RequestRedraw();
        return LayoutCode::kEventNotHandled;
    }
    return ZendalLayoutWindow::handleEvent(key, code, std::move(text1), std::move(text2), std::move(text3),
                                           std::move(text4), std::move(text5));
}

// The trail holds ids without a kind, so changing the tab leaves it alone and only the record
// behind the topic changes.
void QuorbitFormHelp::columnTouched(int kind) {
    m_helpKind = std::clamp(kind, 0, 2);
    showTopic(m_currentTopic);
    RequestRedraw();
}

// Both ends of a range count, and the link drawn first wins: with ranges 0 to 40 and 40 to 80, a
// touch at 40 follows the first.
void QuorbitFormHelp::contentTouched(int y) {
    for (std::size_t link = 0; link < m_linkTargets.size(); ++link) {
        if (y < m_linkStarts[link] || y > m_linkEnds[link] || m_linkTargets[link].empty())
            continue;
        addToTrail(m_currentTopic);
        // This call empties the link lists the loop walks over, so the loop has to end with the
        // return below.
        showTopic(ZendalDataGuid(m_linkTargets[link]));
        addToTrail(m_currentTopic);
        updateNavigation();
        RequestRedraw();
        return;
    }
}

// Rows exist only while m_record is set, which is why neither this nor drawCell checks the record
// for null.
std::vector<std::wstring> QuorbitFormHelp::rowKeys() const {
    std::vector<std::wstring> keys;
    for (const std::int32_t index : m_rows)
        keys.push_back(m_record->at(index)->key().text());
    return keys;
}

// ---- drawing

std::pair<std::wstring, std::wstring> QuorbitFormHelp::TakeLinkMarkers(const std::wstring& text) {
    // An opening bracket without a closing one after it is plain text: "a < b" comes back whole,
    // with no link. A marker holding only a slash is removed but leaves the id found before it;
    // with two links in one text the second id is the one answered.
    std::wstring shown;
    std::wstring link;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find(L'<', at);
        const std::size_t close = open == std::wstring::npos ? std::wstring::npos : text.find(L'>', open);
        if (close == std::wstring::npos) {
            shown.append(text, at, std::wstring::npos);
            break;
        }
        shown.append(text, at, open - at);
        const std::wstring inside = text.substr(open + 1, close - open - 1);
        if (inside != L"/")
            link = inside;
        at = close + 1;
    }
    return {shown, link};
}

// Answers the height used, which is 0 for a row out of range or a picture that cannot be loaded.
int QuorbitFormHelp::drawCell(DeviceContext dc, int, int, int, int row, int left, int top, int right,
                              int bottom, Style style, double) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return 0;
    const auto item = m_record->at(m_rows[static_cast<std::size_t>(row)]);
    const std::int32_t kind = item->controlType();
    const std::wstring text = item->toWideString();
    if (kind == ZendalHelp::kPicture) {
        // The item names the picture without its extension; it is joined, never used as a format.
        const SmartCountedPtr<NimbralOSImage> image =
            OSMainAccess::current()->newImageFromFile(ToAppDataPath(text + L".bmp"));
        if (!image || image->handle() == 0)
            return 0;
        // Each side is limited by itself: a picture of 500 by 300 in a cell of 268 by 400 is drawn
        // with 268 and 300.
        const int width = std::min(image->width(), right - left);
        const int height = std::min(image->height(), bottom - top);
        dc->drawImage(image, left, top, width, height, false);
        return height;
    }
    if (kind == ZendalHelp::kTitle)
        return dc->drawTextBlock(left, top, right, bottom, kBlack, text, UiFont(32));
    if (kind == ZendalHelp::kHeading)
        return dc->drawTextBlock(left, top, right, bottom, kBlack, text, UiFont(24));
    const auto [shown, link] = TakeLinkMarkers(text);
    // A removed marker makes the text shorter, so comparing the lengths is enough to tell a text
    // with markers.
    const NimbralOSColor colour = shown.size() != text.size() ? kBlue : kBlack;
    int used = 0;
    if (kind == ZendalHelp::kEntry) {
        dc->fillEllipse(left + 6, top + 12, left + 10, top + 16, kDotGrey);
        used = dc->drawTextBlock(left + 14, top, right, bottom, colour, shown, style);
    } else {
        used = dc->drawTextBlock(left, top, right, bottom, colour, shown, style);
    }
    // The whole height of the text becomes the target, whatever part of it the link covers: a row
    // at 120 that used 48 pixels answers touches from 120 to 168.
    if (!link.empty()) {
        m_linkTargets.push_back(link);
        m_linkStarts.push_back(top);
        m_linkEnds.push_back(top + used);
    }
    return used;
}

int QuorbitFormHelp::columnWidth(int) {
    return m_columnWidth;
}

std::wstring QuorbitFormHelp::columnHeader(int column) {
    if (column < 0 || column > 2)
        return {};
    return ZendiTextManager::instance().phraseText(ZendalDataGuid(kKindTabs[column]));
}

// The chosen tab is brighter only while the topic has rows; in a kind without a record all three
// tabs stay at 196.
ListViewColour QuorbitFormHelp::headerColour(int column) {
    const int level = column == m_helpKind && !m_rows.empty() ? 255 : 196;
    return ListViewRgb(level, level, level);
}
