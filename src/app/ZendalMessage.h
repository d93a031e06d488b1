#pragma once

#include "ZendalDataGuid.h"

#include <array>
#include <string>

// One application event of the product's queue: an id (a readable key such as "Home" or a GUID text),
// a code (300 for ordinary named events) and five texts, all copied. The fifth text doubles as the
// queue's delay tag ("Pause1", "Pause5").
class ZendalMessage {
public:
    ZendalMessage(ZendalDataGuid id, int code, std::wstring text1, std::wstring text2, std::wstring text3,
                  std::wstring text4, std::wstring text5);

    const ZendalDataGuid& id() const { return m_id; }
    int code() const { return m_code; }
    // Index 0 to 4.
    const std::wstring& text(std::size_t index) const { return m_texts.at(index); }
    const std::wstring& delayTag() const { return m_texts[4]; }

private:
    ZendalDataGuid m_id;
    int m_code = 0;
    std::array<std::wstring, 5> m_texts;
};
