/*
 * Turns a diagnostic value list into one text line for the log, picking value width and number
 * format from the list type in the first payload byte.
 */
#include "DiagnosticList.h"

#include "ByteOrder.h"

#include <charconv>

namespace Vantrel::Board {

namespace {

std::string FloatText(float value) {
    char text[48];
    // Twelve significant digits with sign, point and exponent stay far below 48 characters, so the
    // conversion cannot run out of room.
    const auto result =
        std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::general, 12);
    return std::string(text, result.ptr);
}

} // namespace

std::string FormatDiagnosticList(const std::uint8_t* payload, std::size_t length, std::uint32_t tick,
                                 std::uint32_t sinceFirst) {
    if (length < 1)
        return {};
    const std::uint8_t listType = payload[0];
    if (listType < 3 || listType > 6)
        return "Type " + std::to_string(listType) + "not supported\n";
    if (length < 5)
        return {};
    std::string line =
        "LV," + std::to_string(ReadBigEndian32(payload + 1)) + "," + std::to_string(tick) + ",";
    const std::size_t width = listType == 3 ? 2 : 4;
    // Values start at 5, behind the type byte and the 32-bit field. With type 3 and 10 bytes,
    // those at 5 and 7 are printed and byte 9 is left over.
    for (std::size_t at = 5; at + width <= length; at += width) {
        switch (listType) {
        case 3:
            line += std::to_string(static_cast<std::int16_t>(ReadBigEndian16(payload + at)));
            break;
        case 4:
            line += std::to_string(static_cast<std::int32_t>(ReadBigEndian32(payload + at)));
            break;
        case 5:
            line += std::to_string(ReadBigEndian32(payload + at));
            break;
        default:
            line += FloatText(ReadBigEndianFloat(payload + at));
            break;
        }
        line += ",";
    }
    return line + std::to_string(sinceFirst) + "\n";
}

} // namespace Vantrel::Board
