/*
 * Turns six keys into six records in loop order, so rearranging the literals rearranges the list;
 * addRecord takes over each new record.
 */
#include "QuorbitGeneFilterManager.h"

QuorbitGeneFilterManager::QuorbitGeneFilterManager() {
    for (const wchar_t* const key : {L"Genes2DMeasurement", L"GenesAlignments", L"GenesBasicDro",
                                     L"GenesCustomization", L"GenesProgramming", L"GenesGeneral"})
        addRecord(new QuorbitGeneFilter(key));
}

VANTREL_CATALOGUE_MADE(QuorbitGeneFilterManager, QuorbitGeneFilter);
