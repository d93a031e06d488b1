/*
 * Tests the channel catalogue from its defaults to its use with the hardware. The first test pins
 * the four channels and their fields, and the file test saves them, edits the saved text and loads
 * it back to see what loading corrects. The hardware tests put a recording stand behind the
 * manager, so that configuring the channels leaves a list of calls to compare. The flags for
 * encoder types and interpolations in use outlive a single call, so the fixture clears them around
 * each test. The last test goes the other way and follows a queued sample into the channels'
 * current counts.
 */
#include "../settings/app/SettingsFileFixture.h"
#include "HardwareTestSupport.h"
#include "QuorbitChannelManager.h"
#include "StandChannelPoll.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

namespace {

// Appears in the settings file as 16777216, the number the file test looks for.
constexpr std::int32_t kEdited = QuorbitChannel::kEditedOnPage;

TEST(QuorbitChannelTest, AFreshCatalogueHoldsTheFourChannelsWithTheirFields) {
    QuorbitChannelManager channels;
    ASSERT_EQ(channels.size(), 4);
    const wchar_t* const keys[] = {L"ChanL", L"ChanD", L"ChanE1", L"ChanE2"};
    const wchar_t* const units[] = {L"LoadN", L"Distmm", L"Distmm", L"UnitDegree"};
    for (std::int32_t index = 0; index < 4; ++index) {
        EXPECT_EQ(channels.at(index)->recordKey(), ZendalDataGuid(keys[index]));
        EXPECT_EQ(channels.at(index)->fieldText(L"ChannelUnits"), units[index]);
        EXPECT_EQ(channels.at(index)->fieldText(L"ChannelName"),
                  ZendiTextManager::instance().phraseText(keys[index]));
    }
    EXPECT_EQ(channels.at(0)->atKey(L"ChannelUnits")->listId(), ZendalDataGuid(L"ListIdLoad"));
    // The angle channel shares its unit list with the distance channel; only the load channel has
    // a list of its own.
    EXPECT_EQ(channels.at(3)->atKey(L"ChannelUnits")->listId(), channels.at(1)->atKey(L"ChannelUnits")->listId());

    // One row for each field of the second channel, in catalogue order. A null value means that
    // the text is not compared here, as the channel name comes from the phrase texts and was
    // checked above.
    struct Field {
        const wchar_t* key;
        const wchar_t* value;
        std::int32_t controlType;
        const wchar_t* listId;
        std::int32_t maxLen;
        std::int32_t textType;
        std::int32_t flags;
    } const fields[] = {
        {L"cId", L"ChanD", 0, L"", 0, 0, 0},
        {L"ChannelName", nullptr, 0, L"", 8, 10, 0},
        {L"ChannelResolution", L"0.001", 1, L"", 12, 0, kEdited},
        {L"ChannelUnits", L"Distmm", 5, L"BA4C2C7D-5AF8-4B29-AA5F-4BB8A5709C3B", 0, 0, kEdited},
        {L"ChannelInputType", L"ChannelTTL", 5, L"5DDECF81-028A-404F-961E-20912F5A8151", 0, 0, kEdited},
        {L"ChannelInterpolation", L"ChannelInterpolation1x", 5, L"EED5EBC4-52AA-477E-8D80-D79749F67F5D", 0, 0,
         kEdited},
        {L"ChannelReversed", L"No", 5, L"FF26557B-8383-4E66-B422-656FFDD7EAEB", 0, 0, kEdited},
        {L"VSLine-zodi", L"", 3, L"", 0, 0, 0},
        {L"ChannelMachineOffset", L"0", 1, L"", 10, 8, 0},
        {L"ChannelStartupZero", L"ChannelStartupZeroNone", 0, L"", 0, 0, kEdited},
        {L"ChannelScaleProtocol", L"No", 0, L"FF26557B-8383-4E66-B422-656FFDD7EAEB", 0, 0, kEdited},
        {L"ChannelAngularEncoder", L"No", 0, L"FF26557B-8383-4E66-B422-656FFDD7EAEB", 0, 0, kEdited},
        {L"ChannelPitch", L"0.020", 0, L"", 10, 2, kEdited},
        {L"ChannelFixedIncrement", L"20.0", 0, L"", 10, 2, kEdited},
        {L"ReferenceMarkDirection", L"PosPulse", 0, L"IdPosNegPulse", 0, 0, kEdited},
        {L"ChannelSlecMapOffset", L"0.0", 0, L"", 0, 0, 0},
        {L"ChannelCurrentCount", L"0", 0, L"", 0, 0, 0},
        {L"ChannelValue", L"0", 0, L"", 0, 0, 0},
        {L"ChannelHomed", L"0", 0, L"", 0, 0, 0},
    };
    const QuorbitChannelManager::RecordPtr distance = channels.at(1);
    // Asserted and not merely expected, because the loop below reads 19 fields by index.
    ASSERT_EQ(distance->size(), 19);
    for (std::int32_t index = 0; index < 19; ++index) {
        const Field& expected = fields[index];
        const SettingsFieldPtr& field = distance->at(index);
        EXPECT_EQ(field->key(), ZendalDataGuid(expected.key)) << index;
        if (expected.value) {
            EXPECT_EQ(field->toWideString(), expected.value) << index;
        }
        EXPECT_EQ(field->controlType(), expected.controlType) << index;
        EXPECT_EQ(field->listId(), ZendalDataGuid(expected.listId)) << index;
        EXPECT_EQ(field->maxLen(), expected.maxLen) << index;
        EXPECT_EQ(field->textType(), expected.textType) << index;
        EXPECT_EQ(field->flags(), expected.flags) << index;
    }
}

// The text of the element `key` in the saved text, its tags included.
std::wstring ElementText(const std::wstring& saved, const std::wstring& key, std::size_t from = 0) {
    // The result begins with the opening tag and stops just before the closing one, so a caller
    // that removes the whole element has to add the length of the closing tag. The search finds
    // the first match from the given position, which by default is the first channel's element. A
    // missing tag gives an empty text.
    const std::size_t start = saved.find(L"<" + key + L">", from);
    const std::size_t end = saved.find(L"</" + key + L">", start);
    if (start == std::wstring::npos || end == std::wstring::npos)
        return {};
    return saved.substr(start, end - start);
}

class QuorbitChannelFileTest : public SettingsFileTest {};

TEST_F(QuorbitChannelFileTest, ChannelsRoundTripAndTheLoadHooksFixWhatTheyMust) {
    QuorbitChannelManager channels;
    // The value and the count are both changed because loading treats them differently: the value
    // goes back to 0, while the count of 4200 is kept.
    channels.at(1)->setFieldText(L"ChannelValue", L"12.5");
    channels.at(1)->setFieldText(L"ChannelCurrentCount", L"4200");
    channels.at(2)->setFieldText(L"ChannelInputType", L"AxType1vpp");
    ASSERT_TRUE(Save(channels));
    std::wstring saved = settingsFileText();
    const std::wstring resolution = ElementText(saved, L"ChannelResolution");
    for (const wchar_t* part : {L"<data>0.001</data>", L"<controlType>1</controlType>", L"<maxLen>12</maxLen>",
                                L"<textType>0</textType>", L"<flags>16777216</flags>"})
        EXPECT_NE(resolution.find(part), std::wstring::npos) << part;
    // Zero lengths and text types are written out too, not left away.
    const std::wstring id = ElementText(saved, L"cId");
    EXPECT_NE(id.find(L"<maxLen>0</maxLen>"), std::wstring::npos);
    EXPECT_NE(id.find(L"<textType>0</textType>"), std::wstring::npos);

    // A file whose offset is edited on the page and whose resolution has another text type.
    const std::wstring offset = ElementText(saved, L"ChannelMachineOffset");
    std::wstring editedOffset = offset;
    // 16777217 is the page's edit bit, 16777216, plus 1. Loading has to clear the first and keep
    // the second, which leaves 1.
    editedOffset.replace(editedOffset.find(L"<textType>"), 0, L"<flags>16777217</flags>");
    saved.replace(saved.find(offset), offset.size(), editedOffset);
    const std::size_t resolutionAt = saved.find(resolution);
    std::wstring otherType = resolution;
    // 22 is the length of the element being replaced: 10 for the opening tag, 1 for the digit and
    // 11 for the closing tag.
    otherType.replace(otherType.find(L"<textType>0</textType>"), 22, L"<textType>12</textType>");
    saved.replace(resolutionAt, resolution.size(), otherType);
    writeSettingsFileText(saved);

    QuorbitChannelManager loaded;
    // Drops the four default channels, so the four counted after loading must come from the file.
    loaded.clear();
    ASSERT_TRUE(Load(loaded));
    ASSERT_EQ(loaded.size(), 4);
    const QuorbitChannelManager::RecordPtr distance = loaded.at(1);
    EXPECT_EQ(distance->size(), 19);
    EXPECT_DOUBLE_EQ(distance->atKey(L"ChannelValue")->toDouble(), 0.0) << "the value starts at 0";
    EXPECT_EQ(distance->fieldText(L"ChannelCurrentCount"), L"4200");
    EXPECT_EQ(loaded.at(2)->fieldText(L"ChannelInputType"), L"AxType1vpp");
    EXPECT_EQ(loaded.at(0)->atKey(L"ChannelMachineOffset")->flags(), 1) << "only the page's bit goes";
    // The text type 12 written into the file does not survive; loading restores the 0 that the
    // field is defined with.
    EXPECT_EQ(loaded.at(0)->atKey(L"ChannelResolution")->textType(), 0);
    EXPECT_EQ(loaded.at(1)->atKey(L"ChannelMachineOffset")->flags(), 0);

    // A stored channel without its value loads as it is.
    const std::wstring value = ElementText(saved, L"ChannelValue");
    // Only the first channel loses its value element; the second keeps its own and serves as the
    // comparison.
    saved.erase(saved.find(value), value.size() + std::wstring(L"</ChannelValue>").size());
    writeSettingsFileText(saved);
    // Loads into the catalogue that already holds four channels. The first one then lacks its
    // value, so loading replaces the records and does not merge into them.
    ASSERT_TRUE(Load(loaded));
    EXPECT_FALSE(loaded.at(0)->holdsField(L"ChannelValue"));
    EXPECT_TRUE(loaded.at(1)->holdsField(L"ChannelValue"));
}

// The channel settings the hardware was handed, in order.
class SettingsRecordingStand : public QueueHardware {
public:
    using QueueHardware::QueueHardware;
    // Each call is kept as one text of kind, channel and key, for example "type 1 ChannelTTL", so
    // a single comparison checks all three.
    void setChannelInputType(std::int32_t channel, const ZendalDataGuid& key) override {
        m_calls.push_back(L"type " + std::to_wstring(channel) + L" " + key.text());
    }
    void setChannelInterpolation(std::int32_t channel, const ZendalDataGuid& key) override {
        m_calls.push_back(L"interpolation " + std::to_wstring(channel) + L" " + key.text());
    }
    void setChannelStartupZero(std::int32_t channel, const ZendalDataGuid& key) override {
        m_calls.push_back(L"zero " + std::to_wstring(channel) + L" " + key.text());
    }
    void setChannelRefMarkDirection(std::int32_t channel, const ZendalDataGuid& key) override {
        m_calls.push_back(L"mark " + std::to_wstring(channel) + L" " + key.text());
    }
    void applyChannelSettings() override { m_calls.push_back(L"apply"); }
    std::vector<std::wstring> m_calls;
};

class ChannelHardwareTest : public HardwareFixture {
protected:
    void SetUp() override {
        HardwareFixture::SetUp();
        // Flags raised by an earlier test would otherwise still be up, and they never fall by
        // themselves.
        ForgetChannelListFlags();
        m_stand = new SettingsRecordingStand(*m_queue);
        // The counted pointer handed to the manager owns the stand; m_stand is a plain pointer for
        // reading the calls and is valid only while that ownership lasts.
        m_manager->setHardware(SmartCountedPtr<Hardware>(m_stand));
    }
    void TearDown() override {
        ForgetChannelListFlags();
        HardwareFixture::TearDown();
    }
    // Changes the fourth channel only and empties the call list just before configuring, so the
    // list holds exactly one run.
    void configureWith(const wchar_t* inputType, const wchar_t* interpolation) {
        m_channels.at(3)->setFieldText(L"ChannelInputType", inputType);
        m_channels.at(3)->setFieldText(L"ChannelInterpolation", interpolation);
        m_stand->m_calls.clear();
        m_channels.configureHardware();
    }

    SettingsRecordingStand* m_stand = nullptr;
    QuorbitChannelManager m_channels;
    ZendalInstanceSeam<QuorbitChannelManager>::Scoped m_useChannels{&m_channels};
};

TEST_F(ChannelHardwareTest, InputSettingsReachTheHardwareAndRaiseTheListFlags) {
    m_channels.at(1)->setFieldText(L"ChannelStartupZero", L"ChannelStartupZeroIndex");
    configureWith(L"ChannelAnalog", L"AxInt16x");
    // Four calls for each of four channels and one final apply make 17. Channel n starts at index
    // 4n with type, interpolation, startup zero and mark direction, so index 6 is the startup zero
    // of channel 1 and index 13 the interpolation of channel 3.
    ASSERT_EQ(m_stand->m_calls.size(), 17u);
    EXPECT_EQ(m_stand->m_calls[4], L"type 1 ChannelTTL");
    EXPECT_EQ(m_stand->m_calls[6], L"zero 1 ChannelStartupZeroIndex");
    EXPECT_EQ(m_stand->m_calls[7], L"mark 1 PosPulse");
    EXPECT_EQ(m_stand->m_calls[12], L"type 3 ChannelAnalog");
    EXPECT_EQ(m_stand->m_calls[13], L"interpolation 3 AxInt16x");
    EXPECT_EQ(m_stand->m_calls.back(), L"apply") << "once, after the four channels";
    // An analog input and a 16x interpolation leave both flags down, so configuring alone does not
    // raise them; the chosen key decides.
    EXPECT_FALSE(ChannelEncoderTypesInUse());
    EXPECT_FALSE(ChannelEncoderInterpolationsInUse());

    struct Case {
        const wchar_t* inputType;
        const wchar_t* interpolation;
        bool typesAfter;
        bool interpolationsAfter;
    } const cases[] = {
        {L"AxTypeTTLdif", L"ChannelInterpolation1x", true, false},
        {L"ChannelTTL", L"AxInt20x", true, true}, // raised flags stay raised
    };
    // The rows build on each other: the second goes back to ChannelTTL, yet the type flag raised
    // by the first must still be up.
    for (const Case& row : cases) {
        configureWith(row.inputType, row.interpolation);
        EXPECT_EQ(ChannelEncoderTypesInUse(), row.typesAfter) << row.inputType;
        EXPECT_EQ(ChannelEncoderInterpolationsInUse(), row.interpolationsAfter) << row.interpolation;
    }
    for (const wchar_t* unlisted : {L"AxInt4x", L"AxInt40x", L"AxInt80x"}) {
        // Without this the first key would leave the flag up and the other two would pass
        // untested.
        ForgetChannelListFlags();
        configureWith(L"ChannelTTL", unlisted);
        EXPECT_TRUE(ChannelEncoderInterpolationsInUse()) << unlisted;
    }

    // A catalogue loaded with three channels passes the fourth over.
    m_channels.removeAt(3);
    m_stand->m_calls.clear();
    m_channels.configureHardware();
    // Three channels at four calls each plus the apply make 13. The missing channel is logged once
    // and does not prevent the apply.
    EXPECT_EQ(m_stand->m_calls.size(), 13u);
    EXPECT_EQ(m_stand->m_calls.back(), L"apply");
    EXPECT_EQ(m_log.count("configureHardware: no channel 3"), 1u);
}

TEST_F(ChannelHardwareTest, ThePollStoresEachAxisCountAsTheChannelsCurrentCount) {
    StreamMessagePtr sample = Sample(1.5f);
    // The second axis gets its own value, with a sign, so swapped axes would show. Counts are a
    // thousand times the sample values: 1.5 gives 1500 and -2.25 gives -2250.
    sample->m_d = -2.25f;
    queue(sample);
    PollStandChannels();
    EXPECT_EQ(m_channels.at(0)->fieldText(L"ChannelCurrentCount"), L"1500");
    EXPECT_EQ(m_channels.at(1)->fieldText(L"ChannelCurrentCount"), L"-2250");
    EXPECT_EQ(m_channels.at(2)->fieldText(L"ChannelCurrentCount"), L"0") << "the stand has two channels";
    // The poll also hands the queued sample on to the engine, exactly once.
    ASSERT_EQ(m_engine.m_received.size(), 1u) << "axis 0 drained";
}

} // namespace
