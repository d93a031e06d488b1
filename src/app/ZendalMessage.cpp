/*
 * Builds one queue event by moving the id and the five texts into its members, so the message owns
 * them.
 */
#include "ZendalMessage.h"

#include <utility>

ZendalMessage::ZendalMessage(ZendalDataGuid id, int code, std::wstring text1, std::wstring text2,
                             std::wstring text3, std::wstring text4, std::wstring text5)
    : m_id(std::move(id)), m_code(code), m_texts{std::move(text1), std::move(text2), std::move(text3),
                                                 std::move(text4), std::move(text5)} {}
