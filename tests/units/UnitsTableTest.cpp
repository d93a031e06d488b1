/*
 * Checks the unit conversion table against factors worked out here from a handful of physical
 * constants. The first test walks the table, pairs each row with a definition by key and group,
 * and compares both stored factors and, for the first row of a key, the conversion functions as
 * well. The remaining tests pin down lookup behaviour: exact multiplication by the stored factors,
 * keys that leave values unchanged, unknown keys, repeated keys and the second abbreviation. A new
 * table row needs a definition here and higher expected counts.
 */
#include "UnitsTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Definitions, independent of the table: the international inch and pound-force, standard gravity.
constexpr double kInch = 25.4;                  // mm
// The pound of 0.45359237 kg under standard gravity: 0.45359237 * 9.80665.
constexpr double kLbf = 4.4482216152605;        // N
constexpr double kKgf = 9.80665;                // N
constexpr double kPsi = kLbf / (kInch * kInch); // MPa (N/mm^2), 6894.757293168 Pa
constexpr double kOzf = kLbf / 16.0;            // N
constexpr double kGf = kKgf / 1000.0;           // N

// One unit: how many base units of its group make one of it.
struct PhysicalUnit {
    const wchar_t* key;
    // Part of the identity of a definition, since a key can occur in two groups: StressPSI is both
    // a stress and a stress per strain.
    const wchar_t* group;
    // Multiplying by this goes to the base unit and dividing goes back, so it must not be zero.
    double inBase;
};

// The factors follow from N, mm, MPa and mJ as base units, with seconds for rates. A kgf/cm^2 is
// kKgf / 100 because a square centimetre has 100 mm^2, and per minute that becomes kKgf / 6000. A
// joule per cm^3 is 1000 mJ over 1000 mm^3, hence 1.0. Weights and masses are both expressed as
// the force in N that they exert under standard gravity.
constexpr PhysicalUnit kPhysicalUnits[] = {
    {L"StressPSI", L"StressGroup", kPsi},
    {L"StressMPa", L"StressGroup", 1.0},
    {L"StressGPa", L"StressGroup", 1000.0},
    {L"StressKgSmm", L"StressGroup", kKgf},
    {L"StressKgScm", L"StressGroup", kKgf / 100.0},
    {L"StressNScm", L"StressGroup", 0.01},
    {L"AreaMM", L"AreaGroup", 1.0},
    {L"AreaCM", L"AreaGroup", 100.0},
    {L"AreaInch", L"AreaGroup", kInch* kInch},
    {L"LoadN", L"LoadGroup", 1.0},
    {L"LoadKGF", L"LoadGroup", kKgf},
    {L"LoadGF", L"LoadGroup", kGf},
    {L"LoadLBF", L"LoadGroup", kLbf},
    {L"LoadOZF", L"LoadGroup", kOzf},
    {L"Distmm", L"DistanceGroup", 1.0},
    {L"Distcm", L"DistanceGroup", 10.0},
    {L"Distin", L"DistanceGroup", kInch},
    {L"StrainNoUnits", L"StrainGroup", 1.0},
    {L"StrainPercent", L"StrainGroup", 0.01},
    {L"WorkJoule", L"WorkGroup", 1000.0},
    {L"WorkKJoule", L"WorkGroup", 1e6},
    {L"WorkMilliJoule", L"WorkGroup", 1.0},
    {L"WorkInchLb", L"WorkGroup", kInch* kLbf},
    {L"SpeedInPerMin", L"SpeedGroup", kInch / 60.0},
    {L"SpeedmmPerMin", L"SpeedGroup", 1.0 / 60.0},
    {L"SpeedcmPerMin", L"SpeedGroup", 10.0 / 60.0},
    {L"WeightLB", L"WeightGroup", kLbf},
    {L"WeightOZ", L"WeightGroup", kOzf},
    {L"WeightKG", L"WeightGroup", kKgf},
    {L"WeightG", L"WeightGroup", kGf},
    {L"SlopeNPermm", L"SlopeGroupLperD", 1.0},
    {L"SlopekgfPermm", L"SlopeGroupLperD", kKgf},
    {L"SlopeNPercm", L"SlopeGroupLperD", 0.1},
    {L"SlopekgfPercm", L"SlopeGroupLperD", kKgf / 10.0},
    {L"SlopelbfPerin", L"SlopeGroupLperD", kLbf / kInch},
    {L"SlopeNPersec", L"SlopeGroupLperT", 1.0},
    {L"SlopekgfPersec", L"SlopeGroupLperT", kKgf},
    {L"SlopelbfPersec", L"SlopeGroupLperT", kLbf},
    {L"SlopeNPermin", L"SlopeGroupLperT", 1.0 / 60.0},
    {L"SlopekgfPermin", L"SlopeGroupLperT", kKgf / 60.0},
    {L"SlopelbfPermin", L"SlopeGroupLperT", kLbf / 60.0},
    {L"SlopemmPersec", L"SlopeGroupDperT", 1.0},
    {L"SlopecmPersec", L"SlopeGroupDperT", 10.0},
    {L"SlopeinchPersec", L"SlopeGroupDperT", kInch},
    {L"SlopemmPermin", L"SlopeGroupDperT", 1.0 / 60.0},
    {L"SlopecmPermin", L"SlopeGroupDperT", 10.0 / 60.0},
    {L"SlopeinchPermin", L"SlopeGroupDperT", kInch / 60.0},
    {L"StressPSI", L"SlopeGroupStressPerStrain", kPsi},
    {L"StressMPa", L"SlopeGroupStressPerStrain", 1.0},
    {L"StressGPa", L"SlopeGroupStressPerStrain", 1000.0},
    {L"StressKgSmm", L"SlopeGroupStressPerStrain", kKgf},
    {L"StressKgScm", L"SlopeGroupStressPerStrain", kKgf / 100.0},
    {L"StressNScm", L"SlopeGroupStressPerStrain", 0.01},
    {L"StressPSIPerSec", L"SlopeGroupStressPerTime", kPsi},
    {L"StressMPaPerSec", L"SlopeGroupStressPerTime", 1.0},
    {L"StressGPaPerSec", L"SlopeGroupStressPerTime", 1000.0},
    {L"StressKgSmmPerSec", L"SlopeGroupStressPerTime", kKgf},
    {L"StressKgScmPerSec", L"SlopeGroupStressPerTime", kKgf / 100.0},
    {L"StressNScmPerSec", L"SlopeGroupStressPerTime", 0.01},
    {L"StressPSIPerMin", L"SlopeGroupStressPerTime", kPsi / 60.0},
    {L"StressMPaPerMin", L"SlopeGroupStressPerTime", 1.0 / 60.0},
    {L"StressGPaPerMin", L"SlopeGroupStressPerTime", 1000.0 / 60.0},
    {L"StressKgSmmPerMin", L"SlopeGroupStressPerTime", kKgf / 60.0},
    {L"StressKgScmPerMin", L"SlopeGroupStressPerTime", kKgf / 6000.0},
    {L"StressNScmPerMin", L"SlopeGroupStressPerTime", 0.01 / 60.0},
    {L"PctElongPerSec", L"SlopeGroupStrainPerTime", 0.01},
    {L"StrainPerSec", L"SlopeGroupStrainPerTime", 1.0},
    {L"PctElongPerMin", L"SlopeGroupStrainPerTime", 0.01 / 60.0},
    {L"StrainPerMin", L"SlopeGroupStrainPerTime", 1.0 / 60.0},
    {L"LoadNPerE", L"SlopeGroupLoadPerElongation", 1.0},
    {L"LoadKGFPerE", L"SlopeGroupLoadPerElongation", kKgf},
    {L"LoadGFPerE", L"SlopeGroupLoadPerElongation", kGf},
    {L"LoadLBFPerE", L"SlopeGroupLoadPerElongation", kLbf},
    {L"LoadOZFPerE", L"SlopeGroupLoadPerElongation", kOzf},
    // Work per volume is a pressure: base mJ/mm^3 = MPa; in-lbf/in^3 = lbf/in^2.
    {L"WorkPerVolumeInLbf", L"WorkGroup", kPsi},
    {L"WorkPerVolumeMmMilliJ", L"WorkGroup", 1.0},
    {L"WorkPerVolumeMmJ", L"WorkGroup", 1000.0},
    {L"WorkPerVolumeMmkiloJ", L"WorkGroup", 1e6},
    {L"WorkPerVolumeCmMilliJ", L"WorkGroup", 0.001},
    {L"WorkPerVolumeCmJ", L"WorkGroup", 1.0},
    {L"WorkPerVolumeCmKiloJ", L"WorkGroup", 1000.0},
    {L"MassLB", L"MassGroup", kLbf},
    {L"MassOZ", L"MassGroup", kOzf},
    {L"MassKG", L"MassGroup", kKgf},
    {L"MassG", L"MassGroup", kGf},
};

// Compares the text of key and group and returns the first match, or null when the row has no
// definition. The pointer refers to the constant array above and stays valid for the whole run.
const PhysicalUnit* PhysicalUnitOf(const UnitsTableRow& row) {
    for (const PhysicalUnit& unit : kPhysicalUnits) {
        if (row.key == unit.key && row.group == unit.group)
            return &unit;
    }
    return nullptr;
}

// The tolerance scales with the expected value, because the factors span many orders of magnitude.
// It leaves room for rounded decimals in the table: 0.0393700787 differs from 1 / 25.4 by about
// one part in a billion. Copying the wide text character by character into a narrow string works
// for the plain ASCII keys used here.
void ExpectRelativelyNear(double actual, double expected, const std::wstring& what) {
    EXPECT_LE(std::fabs(actual - expected), 1e-7 * std::fabs(expected))
        << std::string(what.begin(), what.end()) << ": " << actual << " vs " << expected;
}

} // namespace

TEST(UnitsTable, EveryRowWithAPhysicalDefinitionMatchesItBothWays) {
    // The 85 definitions above plus the MassML row.
    ASSERT_EQ(UnitsTableRows().size(), 86u);
    int checked = 0;
    for (const UnitsTableRow& row : UnitsTableRows()) {
        const PhysicalUnit* const unit = PhysicalUnitOf(row);
        if (!unit) {
            // Millilitres are a volume; the table holds them as grams of water.
            EXPECT_EQ(row.key, L"MassML");
            continue;
        }
        ++checked;
        const std::wstring name = std::wstring(row.key) + L" in " + std::wstring(row.group);
        ExpectRelativelyNear(row.toBase, unit->inBase, name + L" toBase");
        ExpectRelativelyNear(row.fromBase, 1.0 / unit->inBase, name + L" fromBase");
        // Compares addresses, which relies on UnitsTableRows handing out the same storage at each
        // call. The second StressPSI row, for example, has its factors checked but is left out of
        // the lookups by key.
        if (FindUnitsTableRow(row.key) != &row)
            continue; // a repeated key: lookups find its first row
        // For Distin this expects 3 * 25.4 = 76.2, and the next check turns 76.2 back into 3. An
        // unknown key would make value() throw and so fail the test.
        ExpectRelativelyNear(ConvertToBaseUnit(3.0, row.key).value(), 3.0 * unit->inBase, name + L" to base");
        ExpectRelativelyNear(ConvertFromBaseUnit(3.0 * unit->inBase, row.key).value(), 3.0,
                             name + L" from base");
    }
    // Guards against rows being skipped unnoticed: with the single MassML row these make up the
    // 86.
    EXPECT_EQ(checked, 85);
}

TEST(UnitsTable, ConversionsMultiplyByTheRowFactorsExactly) {
    EXPECT_DOUBLE_EQ(ConvertFromBaseUnit(25.4, L"Distin").value(), 25.4 * 0.0393700787);
    // The product is about 0.999999999, not 1, which shows that the rounded factor is multiplied
    // and not replaced by a division by 25.4.
    EXPECT_NE(ConvertFromBaseUnit(25.4, L"Distin").value(), 1.0);
    // Exact comparison is fine here, since multiplying a factor by 1.0 leaves it unchanged.
    EXPECT_EQ(ConvertToBaseUnit(1.0, L"Distin").value(), 25.4);
    EXPECT_EQ(ConvertFromBaseUnit(1.0, L"MassKG").value(), 0.1019716213);
    // The unset mark is multiplied like any value; callers test for it first.
    EXPECT_EQ(ConvertFromBaseUnit(1e12, L"LoadLBF").value(), 1e12 * 0.224808943);
}

TEST(UnitsTable, RateSettingsAndTheEmptyKeyPassValuesUnchanged) {
    for (const wchar_t* key : {L"", L"RateSeconds", L"RateMinutes"}) {
        EXPECT_EQ(ConvertFromBaseUnit(12.5, key).value(), 12.5);
        EXPECT_EQ(ConvertToBaseUnit(-7.25, key).value(), -7.25);
        // The group is empty although the key converts, so an empty group does not by itself mean
        // an unknown key; the optional result tells the two apart.
        EXPECT_EQ(UnitGroupOf(key), L"");
    }
}

TEST(UnitsTable, UnknownKeysHaveNoConversion) {
    // Keys must match to the letter: case, a trailing space and a leading space each make them
    // unknown. The last one shows that this also holds for the rate settings.
    for (const wchar_t* key : {L"distin", L"DISTMM", L"Distin ", L" LoadN", L"LoadKN", L"Rateseconds"}) {
        EXPECT_FALSE(ConvertFromBaseUnit(1.0, key).has_value());
        EXPECT_FALSE(ConvertToBaseUnit(1.0, key).has_value());
        EXPECT_EQ(UnitGroupOf(key), L"");
    }
}

TEST(UnitsTable, RepeatedKeysFindTheirFirstRow) {
    // StressPSI and StressNScm also occur under SlopeGroupStressPerStrain, but a lookup by key
    // alone stops at the earlier stress rows.
    EXPECT_EQ(UnitGroupOf(L"StressPSI"), L"StressGroup");
    EXPECT_EQ(UnitGroupOf(L"StressNScm"), L"StressGroup");
    EXPECT_EQ(UnitGroupOf(L"StressPSIPerSec"), L"SlopeGroupStressPerTime");
    EXPECT_EQ(UnitGroupOf(L"WorkPerVolumeCmJ"), L"WorkGroup");
    EXPECT_EQ(FindUnitsTableRow(L"StressPSI"), &UnitsTableRows()[0]);
}

TEST(UnitsTable, SecondAbbreviationDiffersOnlyForKilogramForceStresses) {
    int differing = 0;
    for (const UnitsTableRow& row : UnitsTableRows()) {
        if (row.abbreviation == row.abbreviation2)
            continue;
        ++differing;
        EXPECT_TRUE(row.key.starts_with(L"StressKgS")) << std::string(row.key.begin(), row.key.end());
        // Past the first letter both abbreviations must be identical, so the second form differs
        // just by its capital K.
        EXPECT_EQ(row.abbreviation2.substr(1), row.abbreviation.substr(1));
        EXPECT_EQ(row.abbreviation2[0], L'K');
    }
    // Two keys, per mm^2 and per cm^2, in four forms each: stress, stress per strain, per second
    // and per minute.
    EXPECT_EQ(differing, 8);
}
