/*
 * Takes two of a drawing's colours from the colour records at construction and answers reads past
 * the end of the highlight range lists with -1 instead of failing.
 */
#include "PaintOptions.h"

#include "ColorManager.h"

namespace Vantrel::GraphicalObjects {

namespace {

NimbralOSColor RecordColour(const wchar_t* name) {
    NimbralOSColor colour = ColorManager::instance().colourOf(name);
    // Overrides what the record says, so the colour is opaque and present whatever is stored
    // there.
    colour.m_transparency = 0;
    colour.m_none = false;
    return colour;
}

double ElementOr(const std::vector<double>& values, std::size_t k) {
    return k < values.size() ? values[k] : -1.0;
}

} // namespace

PaintOptions::PaintOptions()
    : m_selectionColour(RecordColour(L"AppPartViewSelectionColor")),
      m_parentFeatureColour(RecordColour(L"AppParentFeature")) {}

double PaintOptions::highlightRangeStart(std::size_t k) const {
    return ElementOr(m_highlightRangeStarts, k);
}

double PaintOptions::highlightRangeEnd(std::size_t k) const {
    return ElementOr(m_highlightRangeEnds, k);
}

} // namespace Vantrel::GraphicalObjects
