/*
 * Creates the eight display modes in number order; each looks up its name while being built, so
 * the text manager is used here already.
 */
#include "QuorbitDisplayModeManager.h"

QuorbitDisplayModeManager::QuorbitDisplayModeManager() {
    for (const wchar_t* const key :
         {L"DisplayModeNo1", L"DisplayModeNo2", L"DisplayModeNo3", L"DisplayModeNo4", L"DisplayModeNo5",
          L"DisplayModeNo6", L"DisplayModeNo7", L"DisplayModeNo8"})
        addRecord(new QuorbitDisplayMode(key));
}

VANTREL_CATALOGUE_MADE(QuorbitDisplayModeManager, QuorbitDisplayMode);
