#pragma once

// The mode and the view the toolbar cases switch to.
inline constexpr const wchar_t* kNormal = L"DominantModeNormal";
inline constexpr const wchar_t* kGraphs = L"Zodi-GraphsView";
