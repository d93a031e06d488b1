#pragma once

#include "KvSpecimenCoefficient.h"

// The shape of the specimen, a key of the shape list; it decides which dimensions count.
class KvMaterialShapeCoefficient : public KvSpecimenCoefficient<KvMaterialShapeCoefficient> {
public:
    static constexpr KvSpecimenIdentity kIdentity{.className = L"KvMaterialShapeCoefficient",
                                                  .keyPhrase = L"CoefMaterialShape",
                                                  .fullNamePhrase = L"CoefMaterialShapeFullName",
                                                  .initialText = L"ShapeRectangle",
                                                  .controlType = 5,
                                                  .maxLen = 0,
                                                  .listId = L"ListMaterialShape",
                                                  .isSpecimenDimension = false};
};
