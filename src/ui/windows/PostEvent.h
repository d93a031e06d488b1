/*
 * Posts an event to the product from a plain id: the id is wrapped in a ZendalDataGuid, the code
 * is kEvent, and a text left out travels as an empty string.
 */
#pragma once

#include "LayoutCodes.h"
#include "TarvishProduct.h"
#include "ZendalDataGuid.h"

#include <string>
#include <utility>

// Queues the event with its texts on the product's message queue.
inline void PostEvent(const wchar_t* id, std::wstring text1 = {}, std::wstring text2 = {},
                      std::wstring text3 = {}, std::wstring text4 = {}, std::wstring text5 = {}) {
    TarvishProduct::instance().postMessage(ZendalDataGuid(id), LayoutCode::kEvent, std::move(text1),
                                           std::move(text2), std::move(text3), std::move(text4),
                                           std::move(text5));
}
