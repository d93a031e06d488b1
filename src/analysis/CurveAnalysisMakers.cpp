/*
 * Connects class names with functions that create the matching curve-analysis coefficient, and
 * hands each pair to the maker registry when InstallCurveAnalysisMakers is called.
 */
#include "AverageSuperCoefficient.h"
#include "BreakSuperCoefficient.h"
#include "CreateCoefficientByClassName.h"
#include "DeltaSuperCoefficient.h"
#include "FormulaSuperCoefficient.h"
#include "MarkupTextSuperCoefficient.h"
#include "MinMaxSuperCoefficient.h"
#include "PeakValleySuperCoefficient.h"
#include "PointSuperCoefficient.h"
#include "SlopeSuperCoefficient.h"
#include "WorkSuperCoefficient.h"

namespace {

// Ignores the name because the template argument already fixes the type, which must be
// default-constructible. All instantiations share one signature, so they fit the same table
// column.
template <class Coefficient> KvCoefficientPtr Make(const wchar_t*) { return KvCoefficientPtr(new Coefficient); }

struct CurveAnalysisMaker {
    const wchar_t* className;
    CoefficientMaker maker;
};

const CurveAnalysisMaker kCurveAnalysisMakers[] = {
    {L"PeakSuperCoefficient", Make<PeakSuperCoefficient>},
    {L"ValleySuperCoefficient", Make<ValleySuperCoefficient>},
    {L"BreakSuperCoefficient", Make<BreakSuperCoefficient>},
    {L"DeltaSuperCoefficient", Make<DeltaSuperCoefficient>},
    {L"AverageSuperCoefficient", Make<AverageSuperCoefficient>},
    {L"EnvelopeSuperCoefficient", Make<EnvelopeSuperCoefficient>},
    {L"MinMaxSuperCoefficient", Make<MinMaxSuperCoefficient>},
    {L"WorkSuperCoefficient", Make<WorkSuperCoefficient>},
    {L"SlopeSuperCoefficient", Make<SlopeSuperCoefficient>},
    {L"PointSuperCoefficient", Make<PointSuperCoefficient>},
    // Results that read no samples: a formula over the run's results, a note on the graph.
    {L"FormulaSuperCoefficient", Make<FormulaSuperCoefficient>},
    {L"MarkupTextSuperCoefficient", Make<MarkupTextSuperCoefficient>},
};

} // namespace

// The table has no effect until this runs. A coefficient class added to the table needs only its
// row here, since the loop covers the whole array.
void InstallCurveAnalysisMakers() {
    for (const CurveAnalysisMaker& row : kCurveAnalysisMakers)
        InstallCoefficientMaker(row.className, row.maker);
}
