#pragma once

#include "VisualTool.h"

#include <cstdint>
#include <string>

// How a tool's dragged markers become the scope definitions of its coefficients: the scopes are
// rebuilt as fixed offsets on the scope axis, then each is placed from its marker, snapped to the run's
// first or last point or to another result, or kept as an offset from its anchoring result. The
// coefficient definition view rebuilds its fields afterwards. GUI thread only.

// 6 when the data kind is the graph kind's horizontal one, else 5.
std::int32_t AnchorCodeForKind(std::int32_t graphKind, std::int32_t dataKind);

// After a drag (phase 2) the pin mode 0 or 1 becomes 3; with a current test and a selected run the
// scopes of every coefficient are rebuilt and placed from the markers.
void RegenerateToolDefinitionFields(VisualTool& tool, std::int32_t graphKind, std::int32_t phase,
                                    GraphAnnotation::Mapping& mapping);

// The placement of one scope (0 start, 1 end) from its marker at (x, y). Needs a current test (throws
// "operator->() NULL PTR" without). A scope anchored by an earlier drag keeps its anchor and moves its
// offset; any other is snapped.
void SetScopeFromPosition(VisualTool& tool, const std::wstring& label, std::int32_t scopeIndex,
                          const KvScopePtr& scope, double x, double y, std::int32_t graphKind, bool vertical,
                          GraphAnnotation::Mapping& mapping, bool snappingAllowed);
void ComputeScopeOffsetFromAnchor(VisualTool& tool, std::int32_t scopeIndex, const KvScopePtr& scope, double x,
                                  double y, std::int32_t graphKind, bool vertical, GraphAnnotation::Mapping& mapping,
                                  bool snappingAllowed);
void SnapScopeToNearbyResult(VisualTool& tool, std::int32_t scopeIndex, const KvScopePtr& scope, double x, double y,
                             std::int32_t graphKind, bool vertical, GraphAnnotation::Mapping& mapping,
                             bool snappingAllowed);

// The four display modes of a new tool coefficient reporting `dataKind`: shown on the graph when the
// graph kind has that kind on an axis; listed in the results and data view only on a test the user may
// change and for a single-run coefficient.
void SetCoefficientDisplayModes(const KvCoefficientPtr& coefficient, std::int32_t graphKind, std::int32_t dataKind);
