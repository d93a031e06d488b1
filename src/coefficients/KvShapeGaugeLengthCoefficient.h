#pragma once

#include "KvSpecimenCoefficient.h"
#include "ZendiTextManager.h"

// The gauge length over which strain is measured.
class KvShapeGaugeLengthCoefficient : public KvSpecimenCoefficient<KvShapeGaugeLengthCoefficient> {
public:
    static constexpr KvSpecimenIdentity kIdentity{.className = L"KvShapeGaugeLengthCoefficient",
                                                  .keyPhrase = L"CoefShapeGaugeLength",
                                                  .fullNamePhrase = L"CoefShapeGaugeLengthFullName",
                                                  .textType = 33,
                                                  .acceptsFormula = true,
                                                  .textTypeAfterRead = 33,
                                                  .isRunDerived = false};
    // Labelled with its own phrase even before a test sets it.
    KvShapeGaugeLengthCoefficient() {
        setLabel(ZendiTextManager::instance().phraseText(L"CoefShapeGaugeLength"));
    }
};
