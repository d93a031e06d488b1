#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The stand model as the board's parameter flash holds it: one byte at word address 0x1007E that names
// the frame (its section of the controller settings file) and its capacity.
namespace StandModel {

inline constexpr std::uint32_t kModelAddress = 0x1007E;
inline constexpr std::uint8_t kLastModel = 13;
// The section of a board that is no one-axis controller or whose byte names no model.
inline constexpr const wchar_t* kUnknownSection = L"CNCAxis0";

// The byte from the flash, or nothing when the read fails.
std::optional<std::uint8_t> ReadModelByte();
// The byte of a one-axis controller (board type 3) naming a model 0-13; nothing otherwise.
std::optional<std::uint8_t> AttachedModel();
// The model's section name; kUnknownSection for a byte above 13.
std::wstring SectionName(std::uint8_t model);
// The frame capacity in newtons; 500 for a byte above 13.
float FrameCapacity(std::uint8_t model);

} // namespace StandModel
