/*
 * Turns the model byte in the board's flash into a settings section and a frame capacity through
 * one table indexed by that byte. Reading the byte can fail and then yields nothing, while the two
 * lookups take any byte and answer a fallback when it lies past the table.
 */
#include "StandModel.h"

#include "VntAxis.h"

#include <array>

namespace StandModel {

namespace {

struct Model {
    const wchar_t* section;
    float frameCapacity;
};

// The byte is the row index, so the order must not change: byte 4 gives HVK-10K and 10000.
constexpr std::array<Model, kLastModel + 1> kModels{{
    {L"TWX-500", 500},    {L"TWX-1000", 1000}, {L"TWX-2500", 2500}, {L"TWX-5000", 5000}, {L"HVK-10K", 10000},
    {L"HVK-30K", 30000},  {L"HVK-50K", 50000}, {L"HVT-500", 500},   {L"HVT-1000", 1000}, {L"HVT-2500", 2500},
    {L"HVT-5000", 5000},  {L"TWB-110", 500},   {L"TWB-330", 1500},  {L"TWB-550", 2500},
}};

} // namespace

std::optional<std::uint8_t> ReadModelByte() {
    std::uint8_t model = 0;
    if (!VNTAxis_ReadRange(kModelAddress, 1, &model))
        return std::nullopt;
    return model;
}

std::optional<std::uint8_t> AttachedModel() {
    std::uint8_t kind = 0;
    // Here 0 means success, while the flash read answers true.
    if (VntAxis_GetVNTBoardTypeShort(&kind) != 0 || kind != 3)
        return std::nullopt;
    const std::optional<std::uint8_t> model = ReadModelByte();
    if (!model || *model > kLastModel)
        return std::nullopt;
    return model;
}

std::wstring SectionName(std::uint8_t model) {
    return model > kLastModel ? kUnknownSection : kModels[model].section;
}

float FrameCapacity(std::uint8_t model) {
    return model > kLastModel ? 500.0f : kModels[model].frameCapacity;
}

} // namespace StandModel
