#pragma once

#include "SmartCountedPtr.h"

#include <cstdint>
#include <string>

class ZendalLayoutWindow;

// The unit texts of the quantity kinds (the textType of a record field, the kind of a coefficient or a
// graph axis), composed afresh on every call from the display format in use (record 0 of the
// DisplayFormatManager) and the phrases of its unit keys. A missing record or quantity field throws
// BaseException "operator->() NULL PTR"; a unit key without a phrase reads "Text Not Found".

// The label of the kind; empty for a kind without a unit.
std::wstring UnitLabelForKind(std::int32_t kind);
// Writes the label of the kind into the text; for 38, 39, 25 and every kind without a label the text is
// left as it is.
void UnitTextForFieldKind(std::int32_t kind, std::wstring& text);
// Adds to the page the unit display of the kind right of the box (x + width + 9, the box's y, height and
// text style, 100 wide); nothing for a kind without one. An empty box then throws BaseException
// "operator->() NULL PTR" and adds nothing.
void CreateUnitsDisplayForFieldKind(std::int32_t textType, SmartCountedPtr<ZendalLayoutWindow> box,
                                    ZendalLayoutWindow& page);
