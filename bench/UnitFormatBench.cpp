#include "DefaultDisplayFormatSource.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendalInstanceSeam.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cmath>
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

void BM_FormatLoad(benchmark::State& state) {
    const ImperialSettings settings;
    const std::vector<double> values = LoadValues();
    const ZendalDisplayFormatManager& formats = ZendalDisplayFormatManager::instance();
    const std::wstring noUnit;
    std::size_t i = 0;
    for (auto _ : state) {
        std::wstring text = formats.formatLoad(values[i], noUnit, -1, true);
        benchmark::DoNotOptimize(text);
        i = (i + 1) % values.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatLoad);

// The peer: the same value scaled by the unit factor, rounded and printed with to_chars, in a wide text.
void BM_ToCharsWithUnitFactor(benchmark::State& state) {
    const std::vector<double> values = LoadValues();
    constexpr double kPoundsPerNewton = 0.224808943;
    std::size_t i = 0;
    for (auto _ : state) {
        const double shown =
            std::floor(std::fabs(values[i] * kPoundsPerNewton) / 0.001 + 0.500000001) * 0.001;
        std::array<char, 64> digits;
        const auto result = std::to_chars(digits.data(), digits.data() + digits.size(),
                                          values[i] < 0 ? -shown : shown, std::chars_format::fixed, 3);
        std::wstring text(digits.data(), result.ptr);
        benchmark::DoNotOptimize(text);
        i = (i + 1) % values.size();
    }
    state.SetItemsProcessed(state.iterations());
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
    state.SetItemsProcessed(state.iterations() * kTableCells);
}
BENCHMARK(BM_DataTable10000Cells)->Unit(benchmark::kMillisecond);

} // namespace
