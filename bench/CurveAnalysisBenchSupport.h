#pragma once

#include "CurrentTestQueries.h"
#include "KvCoefficient.h"
#include "KvScope.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "ZendalInstanceSeam.h"

#include <string>

// What the curve-analysis benchmarks need of the program: GUIDs for the runs, the engine's answers, and
// scopes anchored on run results.
class CountingOSMain : public NimbralOSMain {
public:
    ZendalDataGuid newGuid() override { return ZendalDataGuid(L"GUID-" + std::to_wstring(++m_made)); }

private:
    int m_made = 0;
};

struct Program {
    SmartCountedPtr<NimbralOSMain> osMain{new CountingOSMain};
    OSMainAccess::Scoped useOSMain{osMain};
    CurrentTestQueries queries;
    ZendalInstanceSeam<CoefficientTestContext>::Scoped useQueries{&queries};
};

// A run result placed at a sample index, for scopes to anchor on.
inline KvCoefficientPtr Anchor(const std::wstring& label, double index) {
    KvCoefficientPtr anchor = MakeCounted<KvCoefficient>();
    anchor->setLabel(label);
    anchor->setValueHolder(MakeCounted<CoefficientField>(L"Value", L"5", 1));
    anchor->setScopeIndexes(-1.0, -1.0, index);
    return anchor;
}

inline KvScopePtr AnchoredScope(const std::wstring& key, const std::wstring& label) {
    KvScopePtr scope = MakeCounted<KvScope>(key, label, 1, 4, 8);
    scope->setNextOffset(MakeCounted<CoefficientField>(L"Ofs1", L"0", 1, ZendalDataNumber4(6), 1, 0));
    scope->setBoundText(0, L"KbAt");
    return scope;
}
