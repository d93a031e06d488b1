#include "DefaultDisplayFormatSource.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendalInstanceSeam.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr int kTableCells = 10000;

// Load values as a test records them: a ramp with noise, in newtons.
std::vector<double> LoadValues() {
    std::vector<double> values(kTableCells);
    for (int i = 0; i < kTableCells; ++i)
        values[static_cast<std::size_t>(i)] = 0.37 * i + 0.001 * ((i * 7919) % 1000) - 12.5;
    return values;
}

// Imperial loads: a unit conversion, the resolution, the radix and the minus clean-up on every call.
class ImperialSettings {
public:
    ImperialSettings() {
        m_settings.setItemText(ZendalDataGuid(L"LoadFlag"), L"LoadLBF");
        m_settings.setItemText(ZendalDataGuid(L"FormatLoad"), L"0.001");
    }

private:
    DefaultDisplayFormatSource m_settings;
    ZendalInstanceSeam<DisplayFormatSource>::Scoped m_use{&m_settings};
};

// A value's text as the display formats make it: scaled by the unit factor, rounded to the resolution
// and printed with to_chars.
std::wstring ResolutionText(double value, double factor, double resolution, int decimals) {
    const double shown = std::floor(std::fabs(value * factor) / resolution + 0.500000001) * resolution;
    std::array<char, 64> digits;
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value < 0 ? -shown : shown,
                                      std::chars_format::fixed, decimals);
    return std::wstring(digits.data(), result.ptr);
}

// The peer's text of a load, in pounds-force to 0.001, in a wide text; the answer every formatted load must
// give.
std::wstring PeerLoadText(double newtons) {
    constexpr double kPoundsPerNewton = 0.224808943;
    return ResolutionText(newtons, kPoundsPerNewton, 0.001, 3);
}

// Calls `format` on the values in turn, one a benchmark iteration; stops unless every value's text, checked
// before the timing, and the last text made in it are the peer's.
template <class Format> void FormatInTurn(benchmark::State& state, Format&& format) {
    const std::vector<double> values = LoadValues();
    for (const double value : values) {
        if (format(value) != PeerLoadText(value)) {
            state.SkipWithError("a load's text is not the value in pounds-force to 0.001");
            return;
        }
    }
    std::size_t i = 0;
    std::wstring text;
    for (auto _ : state) {
        text = format(values[i]);
        benchmark::DoNotOptimize(text);
        i = (i + 1) % values.size();
    }
    const std::size_t last = (i + values.size() - 1) % values.size();
    if (text != PeerLoadText(values[last]))
        state.SkipWithError("the last load's text is not the value in pounds-force to 0.001");
    state.SetItemsProcessed(state.iterations());
}

void BM_FormatLoad(benchmark::State& state) {
    const ImperialSettings settings;
    const ZendalDisplayFormatManager& formats = ZendalDisplayFormatManager::instance();
    const std::wstring noUnit;
    FormatInTurn(state, [&](double value) { return formats.formatLoad(value, noUnit, -1, true); });
}
BENCHMARK(BM_FormatLoad);

// The peer: the same value scaled by the unit factor, rounded and printed with to_chars, in a wide text.
void BM_ToCharsWithUnitFactor(benchmark::State& state) {
    FormatInTurn(state, PeerLoadText);
}
BENCHMARK(BM_ToCharsWithUnitFactor);

// A data table of 10,000 cells over the columns of a result table (load, distance, time, stress, strain).
void BM_DataTable10000Cells(benchmark::State& state) {
    const ImperialSettings settings;
    const std::vector<double> values = LoadValues();
    const ZendalDisplayFormatManager& formats = ZendalDisplayFormatManager::instance();
    constexpr std::array<int, 5> kColumnKinds = {1, 2, 3, 4, 5};
    std::vector<std::wstring> cells(kTableCells);
    for (auto _ : state) {
        for (int cell = 0; cell < kTableCells; ++cell) {
            const std::size_t index = static_cast<std::size_t>(cell);
            cells[index] = formats.formatByKind(values[index], kColumnKinds[index % kColumnKinds.size()]);
        }
        benchmark::DoNotOptimize(cells.data());
    }
    // The columns' texts: the load in pounds-force, the distance in millimetres, the time in seconds to
    // 0.001, as minutes and seconds past a minute and hours, minutes and whole seconds past an hour
    // (checked where it is not negative), the stress in megapascals, the strain in percent.
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
        const double value = values[cell];
        std::wstring expected;
        switch (kColumnKinds[cell % kColumnKinds.size()]) {
        case 1:
            expected = PeerLoadText(value);
            break;
        case 2:
            expected = ResolutionText(value, 1.0, 0.001, 3);
            break;
        case 3: {
            if (value < 0)
                continue;
            const double rounded = std::floor(value / 0.001 + 0.500000001) * 0.001;
            const auto seconds = static_cast<long>(std::floor(rounded));
            wchar_t text[32];
            if (seconds >= 3600)
                std::swprintf(text, 32, L"%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
            else if (seconds >= 60)
                std::swprintf(text, 32, L"%ld:%06.3f", seconds / 60, rounded - 60.0 * static_cast<double>(seconds / 60));
            else
                std::swprintf(text, 32, L"%.3f", rounded);
            expected = text;
            break;
        }
        case 4:
            expected = ResolutionText(value, 1.0, 0.01, 2);
            break;
        default:
            expected = ResolutionText(value, 100.0, 0.001, 3);
        }
        if (cells[cell] != expected) {
            state.SkipWithError("a cell's text is not its value in its column's unit and resolution");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kTableCells);
}
BENCHMARK(BM_DataTable10000Cells)->Unit(benchmark::kMillisecond);

} // namespace
