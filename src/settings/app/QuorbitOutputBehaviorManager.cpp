#include "QuorbitOutputBehaviorManager.h"

QuorbitOutputBehaviorManager::QuorbitOutputBehaviorManager() {
    for (const wchar_t* const key : {L"ButtonPressTypeLevel", L"ButtonPressTypeToggle"})
        addRecord(new QuorbitOutputBehavior(key));
}
