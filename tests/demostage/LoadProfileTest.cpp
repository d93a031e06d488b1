/*
 * Checks the table that maps stage distance to load, first by itself and then inside a running
 * stage. A text is parsed into pairs, or into an error and no pairs; the pairs make a LoadProfile,
 * which interpolates loads and gives the slope ahead of a motion. The stage reads its profile file
 * when it is built or rebuilt, so the file has to be written before that. The last test checks the
 * shape of the delivered profile.
 */
#include "LoadProfile.h"
#include "DemoStageFixture.h"
#include "FullProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

TEST(LoadProfileLookUpTest, OnePairHoldsItsLoadEverywhere) {
    const LoadProfile profile({{5, 42}});
    for (const float distance : {-100.0f, 4.999f, 5.0f, 5.001f, 1000.0f})
        EXPECT_FLOAT_EQ(profile.loadAt(distance), 42) << distance;
    EXPECT_EQ(profile.slopeAt(5, 0), 0);
}

// Between pairs the load is linear: 19.5 lies 0.95 of the way from 10 to 20, so it gives 100 +
// 0.95 * 50 = 147.5. Outside the table the load of the nearest end holds.
TEST(LoadProfileLookUpTest, InterpolatesInsideAndHoldsBeyondTheEnds) {
    const LoadProfile profile({{0, 0}, {10, 100}, {20, 150}});
    struct Case {
        float m_distance;
        float m_load;
    };
    const Case cases[] = {{-1, 0},   {0, 0},          {5, 50},   {10, 100},
                          {15, 125}, {19.5f, 147.5f}, {20, 150}, {25, 150}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(profile.loadAt(c.m_distance), c.m_load) << c.m_distance;
    EXPECT_FLOAT_EQ(profile.loadAt(std::nanf("")), 0) << "a NaN distance never gives a NaN load";
}

TEST(LoadProfileLookUpTest, BisectionFindsTheSegmentInALongTable) {
    std::vector<LoadProfile::Pair> pairs;
    for (int index = 0; index < LoadProfile::kMaxPairs; ++index)
        pairs.push_back({static_cast<float>(index), static_cast<float>(index * index)});
    const LoadProfile profile(std::move(pairs));
    EXPECT_FLOAT_EQ(profile.loadAt(500.5f), (500 * 500 + 501 * 501) / 2.0f);
    EXPECT_FLOAT_EQ(profile.loadAt(9998.25f), 0.75f * 9998 * 9998 + 0.25f * 9999 * 9999);
    EXPECT_FLOAT_EQ(profile.loadAt(1.0f), 1);
}

// Direction 0 is up and 1 is down. On a pair the two see different segments, which matters to a
// load rate move, whose speed is the rate divided by this slope.
TEST(LoadProfileLookUpTest, SlopeIsTheSegmentAheadOfTheMotion) {
    const LoadProfile profile({{-10, -100}, {0, 0}, {10, 50}});
    EXPECT_DOUBLE_EQ(profile.slopeAt(0, 0), 5) << "moving up from a pair enters the segment above";
    EXPECT_DOUBLE_EQ(profile.slopeAt(0, 1), 10) << "moving down from a pair enters the segment below";
    EXPECT_DOUBLE_EQ(profile.slopeAt(10, 1), 5);
    EXPECT_DOUBLE_EQ(profile.slopeAt(10, 0), 0) << "flat beyond the last pair";
    EXPECT_DOUBLE_EQ(profile.slopeAt(-10, 1), 0) << "flat below the first pair";
}

// Accepted forms include CRLF line ends, tabs, a leading plus and an exponent, and text after the
// counted pairs is not read. A count of zero or less gives an empty profile, not an error.
TEST(LoadProfileParseTest, ReadsCountAndPairsInTheCLocaleForm) {
    const LoadProfile::ParseResult result =
        LoadProfile::parse("3\r\n0 0\r\n+2.5 1e1\r\n4\t-7.25\r\ntrailing words");
    ASSERT_EQ(result.m_error, "");
    ASSERT_EQ(result.m_pairs.size(), 3u);
    EXPECT_FLOAT_EQ(result.m_pairs[1].m_distance, 2.5f);
    EXPECT_FLOAT_EQ(result.m_pairs[1].m_load, 10);
    EXPECT_FLOAT_EQ(result.m_pairs[2].m_load, -7.25f);

    for (const char* none : {"0\n", "-3\n1 2\n"}) {
        const LoadProfile::ParseResult empty = LoadProfile::parse(none);
        EXPECT_EQ(empty.m_error, "") << none;
        EXPECT_TRUE(empty.m_pairs.empty()) << none;
    }
}

TEST(LoadProfileParseTest, MalformedProfilesAreRefusedWithTheirReason) {
    struct Case {
        const char* m_text;
        const char* m_reason;
    };
    // One pair above the limit, with rising distances so that the count is the only fault. The
    // string must outlive the cases, which hold a pointer into it.
    std::string tooMany = "10001\n";
    for (int index = 0; index < 10001; ++index)
        tooMany += std::to_string(index) + " 1\n";
    const Case cases[] = {
        {"3\n0 0\n0 10\n5 20\n", "pair 2 does not exceed"},
        {"2\n0 0\n-10 100\n", "pair 2 does not exceed"},
        {"5\n0 0\n1 1\n", "beyond the data"},
        {tooMany.c_str(), "above 10000"},
        {"2\n0 abc\n1 1\n", "\"abc\" on line 2 is not a finite number"},
        {"2\n0 nan\n1 1\n", "\"nan\" on line 2"},
        {"2\n0 1e39\n1 1\n", "\"1e39\" on line 2"},
        {"2\n0 1,5\n1 1\n", "\"1,5\" on line 2"},
        {"two\n0 0\n1 1\n", "count \"two\" on line 1 is not a whole number"},
        {"2.5\n0 0\n1 1\n", "is not a whole number"},
        {"", "no count"},
    };
    for (const Case& c : cases) {
        const LoadProfile::ParseResult result = LoadProfile::parse(c.m_text);
        EXPECT_NE(result.m_error.find(c.m_reason), std::string::npos)
            << std::string(c.m_text).substr(0, 30) << " gave: " << result.m_error;
        // A refused text yields no pairs at all, even when the ones before the bad entry were well
        // formed.
        EXPECT_TRUE(result.m_pairs.empty());
    }
}

TEST(FullProfileParseTest, ReadsTriplesAndRefusesShortData) {
    const FullProfile::ParseResult good = FullProfile::parse("2\n1 2 3\n4 5 6\n");
    ASSERT_EQ(good.m_error, "");
    ASSERT_EQ(good.m_triples.size(), 2u);
    EXPECT_FLOAT_EQ(good.m_triples[1].m_third, 6);
    EXPECT_NE(FullProfile::parse("2\n1 2 3\n4 5\n").m_error.find("beyond the data"), std::string::npos);
}

using LoadProfileStageTest = DemoStageFixture;

// Ten periods at 600 mm/min reach 5 mm and 50 N; thirty reach 15 mm, halfway between 100 N and 150
// N.
TEST_F(LoadProfileStageTest, LoadFollowsTheProfileFile) {
    writeProfile("loadprofile.txt", "3\n0 0\n10 100\n20 150\n");
    command(1005, 0, 600);
    runPeriods(10);
    EXPECT_FLOAT_EQ(record().m_distance, 5);
    EXPECT_FLOAT_EQ(record().m_load, 50);
    runPeriods(20);
    EXPECT_FLOAT_EQ(record().m_load, 125);
}

// The two files fail for different reasons: a repeated distance in one, and one triple where two
// are declared in the other. The load is then 5 N at 5 mm, a slope of 1 N/mm.
TEST_F(LoadProfileStageTest, MalformedProfileIsLoggedAndTheStageRunsOnTheSlope) {
    writeProfile("loadprofile.txt", "3\n0 0\n0 5\n1 1\n");
    writeProfile("fullprofile.txt", "2\n1 2 3\n");
    command(1005, 0, 600);
    runPeriods(10);
    EXPECT_TRUE(record().m_loadProfile.empty());
    EXPECT_TRUE(record().m_fullProfile.empty());
    EXPECT_TRUE(m_log.has("loadprofile.txt refused, running without a load profile: the distance of pair 2"))
        << m_log.m_text;
    EXPECT_TRUE(m_log.has("fullprofile.txt refused")) << m_log.m_text;
    EXPECT_FLOAT_EQ(record().m_load, 5);
    EXPECT_FALSE(std::isnan(sample().m_l));
}

TEST_F(LoadProfileStageTest, ResetReadsTheProfileAgainAndKeepsTheExtensometerSwitch) {
    record().m_extensometerSwitch = true;
    writeProfile("loadprofile.txt", "1\n0 42\n");
    // Rebuilding reads the file just written, while the switch set on the record earlier has to
    // survive it.
    stage().rebuild();
    EXPECT_EQ(record().m_loadProfile.size(), 1u);
    EXPECT_TRUE(record().m_extensometerSwitch);
    command(1005, 0, 600);
    runPeriods(1);
    EXPECT_FLOAT_EQ(record().m_load, 42);
}

TEST(DeliveredLoadProfileTest, RisesYieldsPeaksAndDropsToABreakFromDistanceZeroUp) {
    std::ifstream file(VANTREL_DELIVERED_LOAD_PROFILE);
    ASSERT_TRUE(file) << VANTREL_DELIVERED_LOAD_PROFILE;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const LoadProfile::ParseResult parsed = LoadProfile::parse(text);
    ASSERT_EQ(parsed.m_error, "");
    const LoadProfile profile(parsed.m_pairs);
    // An iterator into parsed, which therefore has to stay alive and unchanged until the last
    // check.
    const auto peak = std::max_element(parsed.m_pairs.begin(), parsed.m_pairs.end(),
                                       [](const auto& a, const auto& b) { return a.m_load < b.m_load; });
    EXPECT_FLOAT_EQ(profile.loadAt(0), 0) << "an unloaded specimen at the start position";
    EXPECT_GT(peak->m_distance, 1.0f);
    // Yielding here means that the slope halfway to the peak is less than half of the slope at the
    // start.
    EXPECT_GT(profile.slopeAt(0, 0), 2 * profile.slopeAt(peak->m_distance / 2, 0))
        << "it yields before the peak";
    EXPECT_LT(profile.loadAt(peak->m_distance + 0.5f), peak->m_load) << "it drops after the peak";
    EXPECT_LT(parsed.m_pairs.back().m_load, 0.05f * peak->m_load) << "and breaks";
}
