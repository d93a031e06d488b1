#pragma once

#include "ZendalDataGuid.h"
#include "ZendalLayoutWindow.h"

#include <deque>
#include <string>

// The one-line trail of the help page: the phrases of its topics joined by " >> ", those up to the topic
// shown in the bar's text colour, the ones ahead of it in grey. The owner fills both queues in step (one
// reached flag per entry). GUI thread only.
class QuorbitLayoutNavigationBar : public ZendalLayoutWindow {
public:
    // Named "Unknown".
    QuorbitLayoutNavigationBar(int x, int y, int width, int height);
    ~QuorbitLayoutNavigationBar() override;

    void paintContent(DeviceContext dc) override;
    // Takes no named events of its own: 6202 when the children took it, else 6200.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;

    // The two texts of the trail: the reached part (up to the first entry not reached) and the rest,
    // each entry of the rest preceded by " >> ".
    std::wstring reachedText() const;
    std::wstring aheadText() const;

    std::deque<ZendalDataGuid> m_entries;
    std::deque<bool> m_reached;

private:
    std::size_t reachedCount() const;
};
