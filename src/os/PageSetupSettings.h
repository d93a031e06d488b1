#pragma once

#include <array>
#include <optional>
#include <string>

// The printed page's set-up in INI [PageSetup]: "Landscape" (1 landscape, else portrait; default 1) and
// the four margins "LeftMargin", "TopMargin", "RightMargin", "BottomMargin" (default 500 each, whole
// numbers kept as the operator gave them).
struct PageSetupSettings {
    static constexpr std::array<const wchar_t*, 4> kMarginKeys = {L"LeftMargin", L"TopMargin", L"RightMargin",
                                                                  L"BottomMargin"};

    bool landscape = true;
    std::array<int, 4> margins = {500, 500, 500, 500};

    static PageSetupSettings read();
    // "Landscape" as "1" or "0" and the margins as decimal texts.
    void write() const;

    // A margin as typed: decimal digits only, at most what an int holds; empty for anything else.
    static std::optional<int> parseMargin(const std::wstring& text);
};
