#include "LoadsManager.h"

#include "StandLimit.h"

LoadsManager::LoadsManager() {
    addRecord(new LoadsSettings(L"LoadSettings-zodi"));
}

std::optional<double> LoadsManager::maxLoadAllowed() {
    return StandLimit::ofFirstRecord(*this, L"MaxLoadAllowed", "LoadsSettings");
}
