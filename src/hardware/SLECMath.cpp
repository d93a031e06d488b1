/*
 * Corrects linear positions from station tables. load copies the settings records into plain
 * vectors and works out the error per station, so correct needs no field lookups and changes the
 * vector in place. Later edits of the records take effect only after another load, which leaves
 * the enabled flags as they are.
 */
#include "SLECMath.h"

#include "MainLog.h"
#include "QuorbitChannelManager.h"
#include "SLECManager.h"

#include <algorithm>
#include <string>

namespace Vantrel::Transforms {

namespace {

constexpr const wchar_t* kAxisNames[] = {L"X", L"Y", L"Z"};

bool Defined(const std::vector<double>& standards, const std::vector<double>& observed) {
    if (standards.size() == 1)
        return observed[0] != 0.0;
    // Strict ascent keeps the divisor in the interpolation above zero and lets the binary search
    // work. An empty table passes too.
    for (std::size_t k = 1; k < standards.size(); ++k)
        if (!(standards[k] > standards[k - 1]))
            return false;
    return true;
}

} // namespace

void SLECMath::load() {
    SLECManager& tables = SLECManager::instance();
    QuorbitChannelManager& channels = QuorbitChannelManager::instance();
    for (std::int32_t axis = 0; axis < kLinearAxes; ++axis) {
        const SLECManager::RecordPtr record = tables.tableAt(axis);
        Table& table = m_tables[axis];
        // Starts from an empty table, as the stations below are appended.
        table = Table();
        const std::int32_t stations = record->atKey(L"StationNo")->toInt();
        // The one-station scaling uses no offset, so the channel is not consulted for it.
        if (stations > 1)
            table.mapOffset = channels.channelAt(axis)->atKey(L"ChannelSlecMapOffset")->toDouble();
        for (std::int32_t k = 0; k < stations; ++k) {
            const double standard = record->atKey(L"Standard" + std::to_wstring(k))->toDouble();
            const double observed = record->atKey(L"Observed" + std::to_wstring(k))->toDouble();
            table.standards.push_back(standard);
            table.observed.push_back(observed);
            table.errors.push_back(observed - standard);
        }
        table.usable = Defined(table.standards, table.observed);
        if (!table.usable)
            WriteMainLog(std::wstring(L"SLEC table ") + kAxisNames[axis] +
                         L" is not applied: a single station observed at 0, or standards not ascending");
    }
}

bool SLECMath::anyEnabled() const {
    return std::any_of(m_enabled.begin(), m_enabled.end(), [](bool on) { return on; });
}

std::int32_t SLECMath::stationCount(std::int32_t axis) const {
    return axis >= 0 && axis < kLinearAxes ? static_cast<std::int32_t>(m_tables[axis].standards.size()) : 0;
}

double SLECMath::corrected(const Table& table, double position) {
    const std::vector<double>& standards = table.standards;
    const std::size_t count = standards.size();
    // With standard 100 and observed 100.05, a position of 50.025 becomes 50.
    if (count == 1)
        return position * standards[0] / table.observed[0];
    double d = position - table.mapOffset;
    // Beyond either end the lookup point moves just inside the table, so the error stays
    // practically that of the end station while the position itself is not clamped.
    if (d < standards.front())
        d = standards.front() + kEndInset;
    if (d > standards.back())
        d = standards.back() - kEndInset;
    // The first station from index 1 on whose standard is at least d; the standards ascend, so a
    // binary search finds the one a scan would.
    const auto found = std::lower_bound(standards.begin() + 1, standards.end(), d);
    // Index of the station below d. The search starts at index 1, so this is never negative.
    const std::size_t a = found == standards.end() ? count - 2 : static_cast<std::size_t>(found - standards.begin()) - 1;
    // With offset 0, standards 0, 100, 200 and errors 0, 0.02, 0.06, position 150 gives a = 1 and
    // error 0.02 + 0.04 * 50 / 100 = 0.04, so 149.96 is returned.
    const double error = table.errors[a] + (table.errors[a + 1] - table.errors[a]) * (d - standards[a]) /
                                               (standards[a + 1] - standards[a]);
    return position - error;
}

void SLECMath::correct(Vector3D& v) const {
    for (std::int32_t axis = 0; axis < kLinearAxes; ++axis) {
        if (!m_enabled[axis])
            continue;
        const Table& table = m_tables[axis];
        if (table.standards.empty())
            return;
        if (!table.usable)
            continue;
        v.componentRef(axis) = corrected(table, v.component(axis));
    }
}

} // namespace Vantrel::Transforms
