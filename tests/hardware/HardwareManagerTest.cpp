/*
 * Checks how the manager and the emulated stand turn queued samples into readings. A test appends
 * a sample, reads channel 0 so that the stand takes it in, and then looks at the mass, the
 * extensometer or the mapped axes. The last test covers a manager with no stand, then one with the
 * neutral base class.
 */
#include "BaseException.h"
#include "HardwareTestSupport.h"

#include <gtest/gtest.h>

namespace {

using HardwareManagerTest = HardwareFixture;

TEST_F(HardwareManagerTest, TheShownMassComesFromTheZeroPresetAndBothScales) {
    queue(Sample(0, 0, 0, 120.0f));
    // The zero is taken from the newest reading, so the sample must be read before the channel is
    // zeroed.
    m_hardware->readChannel(0);
    ZeroMassChannelAt(5.0f);
    EXPECT_FLOAT_EQ(m_manager->massZero(), 120.0f) << "the raw balance reading";
    EXPECT_FLOAT_EQ(m_manager->massPreset(), 5.0f);

    const auto shownAfterOneSample = [this](float balance) {
        queue(Sample(0, 0, 0, balance));
        m_hardware->readChannel(0);
        return m_hardware->extensometer2();
    };
    // Reading less zero plus preset: 130 - 120 + 5 = 15.
    EXPECT_DOUBLE_EQ(shownAfterOneSample(130.0f), 15.0);
    EXPECT_FLOAT_EQ(m_hardware->rawMassReading(), 130.0f);
    EXPECT_FLOAT_EQ(m_hardware->shownMassReading(), 15.0f);
    SetMassScale(2.0f);
    // The scale applies to the finished sum, preset included: (130 - 120 + 5) * 2 = 30. Scaling
    // the difference alone would give 25.
    EXPECT_DOUBLE_EQ(shownAfterOneSample(130.0f), 30.0);
    ResetMassScale();
    EXPECT_DOUBLE_EQ(shownAfterOneSample(130.0f), 15.0);
    ZeroMassChannel();
    // Zeroing without a value takes 130 as the new zero and 0 as the preset.
    EXPECT_DOUBLE_EQ(shownAfterOneSample(130.0f), 0.0);
}

TEST_F(HardwareManagerTest, TheTtlExtensometerKeepsE2AndIsTheExtensometerChannel) {
    writeDataFile("Settings/Vantrel.ini", "[Hardware]\nTTLExtEnable=1\n");
    // A preset of 5 would shift e2 if the mass formula still ran on it.
    ZeroMassChannelAt(5.0f);
    StreamMessagePtr sample = Sample(0, 0, 0, 0.25f);
    sample->m_e1 = 0.5f;
    queue(sample);
    m_hardware->readChannel(0);
    EXPECT_DOUBLE_EQ(m_hardware->extensometer2(), 0.25) << "no mass in e2";
    // The channel counts in thousandths: 250 comes from e2 = 0.25, where e1 would have given 500.
    EXPECT_EQ(m_hardware->readChannel(2), 250);
}

TEST_F(HardwareManagerTest, TheAxisMapChoosesTheHardwareChannel) {
    writeDataFile("Settings/Vantrel.ini", "[Hardware]\nXAxis=2\n");
    // A manager of its own is needed, because the fixture's was built before the file named an
    // axis map.
    HardwareManager mapped(m_hardware);
    StreamMessagePtr sample = Sample(1.0f);
    sample->m_e1 = 0.75f;
    sample->m_d = 4.0f;
    queue(sample);
    m_hardware->readChannel(0);
    EXPECT_EQ(mapped.readChannel(0), 750) << "axis X reads the extensometer";
    EXPECT_EQ(mapped.readChannel(1), 4000);
    EXPECT_EQ(mapped.hardwareChannel(2), 2);
    EXPECT_EQ(mapped.hardwareChannel(7), 7) << "not an axis: a channel already";
}

TEST_F(HardwareManagerTest, WithoutHardwareTheStandCountsAsEmulatedAndForwardingThrows) {
    HardwareManager empty{SmartCountedPtr<Hardware>()};
    EXPECT_TRUE(empty.isEmulated());
    EXPECT_THROW(empty.readChannel(0), BaseException);
    EXPECT_THROW(empty.isPresent(), BaseException);
    // With no stand there is no reading to take, so this call neither throws nor changes the zero.
    empty.zeroMass(3.0f);
    EXPECT_FLOAT_EQ(empty.massZero(), 0.0f);

    empty.setHardware(SmartCountedPtr<Hardware>(new Hardware()));
    EXPECT_FALSE(empty.isEmulated()) << "the neutral base is not the emulated stand";
    EXPECT_TRUE(empty.isPresent());
    EXPECT_EQ(empty.readChannel(0), 0);
    EXPECT_EQ(empty.infoLine(0), L"No hardware being used.");
    EXPECT_EQ(empty.infoLine(1), L"");

    EXPECT_TRUE(m_manager->isEmulated());
    EXPECT_TRUE(m_manager->isPresent());
    EXPECT_EQ(m_manager->channelCount(), 2);
    EXPECT_EQ(m_manager->infoLine(0), L"Emulated encoder box.");
    EXPECT_EQ(m_hardware->interfaceName(), L"Emulated Encoder Hardware/Interface");
    EXPECT_EQ(m_hardware->nextIndex(4), 5);
}

} // namespace
