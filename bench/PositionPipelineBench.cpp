// One frame's positions through the whole pipeline (1000-station tables on X, Y and Z, a 200 by 200
// grid, squareness and the frame) beside GSL's linear interpolation of the same three tables and
// bilinear interpolation of the grid's two error components: "ours_ns" is the cost of one
// transformPosition, to be kept at 1000 or less, and "ratio" compares it with the peer.
#include "BenchRuntimeFolder.h"
#include "ErrorCorrectionManager.h"
#include "NimbralOSMain.h"
#include "NimbralOSXPDateTime.h"
#include "NlecDataFile.h"
#include "OOP3d.h"
#include "OSMainAccess.h"
#include "QuorbitChannelManager.h"
#include "SLECManager.h"

#include "InTurns.h"

#include <benchmark/benchmark.h>
#include <gsl/gsl_interp.h>
#include <gsl/gsl_interp2d.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kStations = 1000;
constexpr int kGridPoints = 200;
constexpr double kGridSpacing = 1.0;

class BenchOSMain : public NimbralOSMain {
public:
    SmartCountedPtr<NimbralOSDateTime> newDateTime() override {
        return SmartCountedPtr<NimbralOSDateTime>(new NimbralOSXPDateTime);
    }
    ZendalDataGuid newGuid() override { return ZendalDataGuid(L"BENCH-" + std::to_wstring(++m_made)); }

private:
    int m_made = 0;
};

double Standard(int k) { return k * 0.2; }
double Observed(int k) { return k * 0.2 + 0.001 * (k % 7); }
double GridError(int row, int column) { return 0.0001 * (row * 3 + column % 5); }

struct Data {
    std::vector<double> standards;
    std::vector<double> errors;
    std::vector<double> gridAxis;
    std::vector<double> gridX;
    std::vector<double> gridY;
};

// The settings, grid file and counts of the pipeline; the same numbers for the peer.
Data Prepare() {
    UsePrivateRuntimeFolder();
    char pattern[] = "/tmp/vantrel-bench-data-XXXXXX";
    if (const char* folder = ::mkdtemp(pattern))
        ::setenv("VANTREL_DATA_DIR", folder, 1);
    static OSMainAccess::Scoped useMain(SmartCountedPtr<NimbralOSMain>(new BenchOSMain));

    Data data;
    Vantrel::Transforms::NLECMath grid(kGridPoints, kGridPoints, 0, 0, kGridSpacing, kGridSpacing);
    for (int i = 0; i < kGridPoints; ++i)
        data.gridAxis.push_back(i * kGridSpacing);
    data.gridX.resize(kGridPoints * kGridPoints);
    data.gridY.resize(kGridPoints * kGridPoints);
    for (int row = 0; row < kGridPoints; ++row)
        for (int column = 0; column < kGridPoints; ++column) {
            grid.setCorrection(row, column, Vector3D(GridError(row, column), -GridError(row, column), 0));
            // GSL's grid is indexed x first: entry y * nx + x.
            data.gridX[row * kGridPoints + column] = GridError(row, column);
            data.gridY[row * kGridPoints + column] = -GridError(row, column);
        }
    WriteNlecDataFile(grid, OOP3d::kGridFile, false);

    for (int k = 0; k < kStations; ++k) {
        data.standards.push_back(Standard(k));
        data.errors.push_back(Observed(k) - Standard(k));
    }
    SLECManager& tables = SLECManager::instance();
    for (int axis = 0; axis < 3; ++axis) {
        const SLECManager::RecordPtr table = tables.tableAt(axis);
        table->atKey(ZendalDataGuid(L"StationNo"))->fromInt(kStations);
        for (int k = 0; k < kStations; ++k) {
            table->addField(L"Standard" + std::to_wstring(k), L"0", 0)->setDouble(Standard(k));
            table->addField(L"Observed" + std::to_wstring(k), L"0", 0)->setDouble(Observed(k));
        }
    }
    const ErrorCorrectionManager::RecordPtr switches =
        ErrorCorrectionManager::instance().firstRecord("ErrorCorrectionSettings");
    for (const wchar_t* key : {L"ErrCompNLECXYEnabled", L"ErrCompSLECXEnabled", L"ErrCompSLECYEnabled",
                               L"ErrCompSLECZEnabled", L"SquarenessEnabled"})
        switches->setFieldText(key, L"Yes");
    QuorbitChannelManager& channels = QuorbitChannelManager::instance();
    const wchar_t* const counts[] = {L"123456", L"87654", L"150321", L"9000"};
    for (int axis = 0; axis < 4; ++axis) {
        channels.channelAt(axis)->setFieldText(L"ChannelCurrentCount", counts[axis]);
        channels.channelAt(axis)->setFieldText(L"ChannelHomed", L"1");
    }
    OOP3d::instance().applySettings();
    return data;
}

void BM_PositionPipeline(benchmark::State& state) {
    static const Data data = Prepare();
    OOP3d& pipeline = OOP3d::instance();

    gsl_interp* table = gsl_interp_alloc(gsl_interp_linear, kStations);
    gsl_interp_init(table, data.standards.data(), data.errors.data(), kStations);
    gsl_interp_accel* tableLookup = gsl_interp_accel_alloc();
    gsl_interp2d* gridX = gsl_interp2d_alloc(gsl_interp2d_bilinear, kGridPoints, kGridPoints);
    gsl_interp2d* gridY = gsl_interp2d_alloc(gsl_interp2d_bilinear, kGridPoints, kGridPoints);
    gsl_interp2d_init(gridX, data.gridAxis.data(), data.gridAxis.data(), data.gridX.data(), kGridPoints, kGridPoints);
    gsl_interp2d_init(gridY, data.gridAxis.data(), data.gridAxis.data(), data.gridY.data(), kGridPoints, kGridPoints);
    gsl_interp_accel* xLookup = gsl_interp_accel_alloc();
    gsl_interp_accel* yLookup = gsl_interp_accel_alloc();

    // The counts' position the peer looks up, and its lookups: a grid component there, a table's error.
    constexpr double px = 123.456;
    constexpr double py = 87.654;
    constexpr double pz = 150.321;
    const auto gridError = [&](gsl_interp2d* grid, const std::vector<double>& errors) {
        return gsl_interp2d_eval(grid, data.gridAxis.data(), data.gridAxis.data(), errors.data(), px, py, xLookup,
                                 yLookup);
    };
    const auto tableError = [&](double p) {
        return gsl_interp_eval(table, data.standards.data(), data.errors.data(), p, tableLookup);
    };
    TimeInTurns(
        state, "gsl",
        [&] {
            double x, y, z, q;
            pipeline.transformPosition(x, y, z, q);
            benchmark::DoNotOptimize(x + y + z + q);
        },
        [&] {
            // The same lookups: two grid components, then the three tables.
            const double ex = gridError(gridX, data.gridX);
            const double ey = gridError(gridY, data.gridY);
            double sum = ex + ey;
            for (const double p : {px - ex, py - ey, pz})
                sum += tableError(p);
            benchmark::DoNotOptimize(sum);
        });

    // Ours is the counts less the grid's errors there, then less each table's error at the position so
    // far, as GSL interpolates them.
    double x, y, z, q;
    pipeline.transformPosition(x, y, z, q);
    const double ex = gridError(gridX, data.gridX);
    const double ey = gridError(gridY, data.gridY);
    const double expected[] = {px - ex - tableError(px - ex), py - ey - tableError(py - ey), pz - tableError(pz)};
    if (std::fabs(x - expected[0]) > 1e-9 || std::fabs(y - expected[1]) > 1e-9 || std::fabs(z - expected[2]) > 1e-9)
        state.SkipWithError("the position is not the counts less the grid's and the tables' errors");
    gsl_interp_accel_free(yLookup);
    gsl_interp_accel_free(xLookup);
    gsl_interp2d_free(gridY);
    gsl_interp2d_free(gridX);
    gsl_interp_accel_free(tableLookup);
    gsl_interp_free(table);
}

BENCHMARK(BM_PositionPipeline);

} // namespace
