#pragma once

#include "NimbralOSColor.h"

#include <cstdint>
#include <vector>

namespace Vantrel::GraphicalObjects {

// The options of one drawing that the graph window hands to its plots. The graphs read only the object
// mask and the highlight members; the rest is carried with its defaults. GUI thread only.
class PaintOptions {
public:
    static constexpr std::int32_t kHighlightNone = 0;
    static constexpr std::int32_t kHighlightArea = 1;
    static constexpr std::int32_t kHighlightSampleRange = 3;
    static constexpr std::int32_t kHighlightRangesPale = 4;
    static constexpr std::int32_t kHighlightRanges = 5;

    // The two colours from the colour records "AppPartViewSelectionColor" and "AppParentFeature".
    PaintOptions();
    virtual ~PaintOptions() = default;

    // The k-th range start, -1 past the end of the list; likewise the range ends.
    double highlightRangeStart(std::size_t k) const;
    double highlightRangeEnd(std::size_t k) const;

    bool m_firstFlag = false;
    bool m_secondFlag = false;
    double m_firstNumber = 1.0;
    double m_secondNumber = 0.0001;
    double m_thirdNumber = -0.0001;
    bool m_thirdFlag = false;
    NimbralOSColor m_selectionColour;
    NimbralOSColor m_firstColour;
    NimbralOSColor m_secondColour;
    NimbralOSColor m_thirdColour;
    NimbralOSColor m_blue{0, 0, 255, 0, false};
    NimbralOSColor m_lightBlue{0, 192, 255, 0, false};
    NimbralOSColor m_parentFeatureColour;
    bool m_fourthFlag = false;
    bool m_fifthFlag = false;
    std::int32_t m_firstInteger = 0;
    std::int32_t m_secondInteger = 0;
    std::int32_t m_objectMask = 0;
    std::int32_t m_highlightMode = kHighlightNone;
    std::int32_t m_highlightFirstSample = -1;
    std::int32_t m_highlightLastSample = -1;
    std::vector<double> m_highlightRangeStarts;
    std::vector<double> m_highlightRangeEnds;
};

} // namespace Vantrel::GraphicalObjects
