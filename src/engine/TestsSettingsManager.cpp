/*
 * Starts with a record of defaults, merges defaults into the loaded record, and answers questions
 * from the first record. The noise threshold also depends on the load cell settings and catalogue.
 */
#include "TestsSettingsManager.h"

#include "ControllerPreparation.h"
#include "LoadCellCatalogue.h"
#include "LoadsManager.h"
#include "MergeDefaultFields.h"

TestsSettingsManager::TestsSettingsManager() {
    addRecord(new TestsSettings(ZendalDataGuid(kRecordId)));
}

void TestsSettingsManager::afterLoad() {
    TestsSettings defaults{ZendalDataGuid(kRecordId)};
    ReportMergedDefaults(elementName(), MergeDefaultFields(*firstRecord("TestsSettings"), defaults));
}

bool TestsSettingsManager::allowLockedTestsEdited() {
    return firstRecord("TestsSettings")->fieldEquals(ZendalDataGuid(L"AllowLockedTestsEdited"), L"Yes");
}

double TestsSettingsManager::noiseThreshold() {
    // Read before the load cell checks, so a missing field fails even when the fixed threshold
    // would be returned.
    const double percent = firstRecord("TestsSettings")->atKey(L"NoiseThreshold")->toDouble();
    if (!LoadCellIdentifiedFlag())
        return kUnidentifiedNoiseThreshold;
    const int row = LoadCellTableIndexOf(LoadsManager::instance().currentLoadCell());
    if (row < 0)
        return kUnidentifiedNoiseThreshold;
    // With 0.005 percent and a capacity of 500 N, this gives 500 * 0.005 / 100 = 0.025 N.
    return LoadCellTableCapacity(row) * percent / 100.0;
}

VANTREL_CATALOGUE_MADE(TestsSettingsManager, TestsSettings);
