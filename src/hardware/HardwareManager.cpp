/*
 * Forwards the program's requests to one current stand and applies zero, preset and scales to the
 * mass channel. The default construction reads the axis map, then tries the board and falls back
 * to the emulated stand. Calls that name an axis go through hardwareChannel first; the others
 * reach the stand directly. zeroMass stores the reading that showMass later subtracts from each
 * sample it is given.
 */
#include "HardwareManager.h"

#include "HardwareEmulated.h"
#include "HardwareVantrelBox1.h"
#include "IniSettings.h"
#include "StandBoardQuery.h"
#include "StreamMessage.h"

HardwareManager::HardwareManager() {
    readAxisMap();
    // A virtual call made during construction runs this class's version, so an override in a
    // derived class is not reached from here.
    chooseHardware();
}

HardwareManager::HardwareManager(SmartCountedPtr<Hardware> hardware) : m_hardware(std::move(hardware)) {
    readAxisMap();
}

HardwareManager::~HardwareManager() = default;

void HardwareManager::readAxisMap() {
    static constexpr const wchar_t* kKeys[] = {L"XAxis", L"YAxis", L"ZAxis", L"QAxis"};
    static constexpr const wchar_t* kDefaults[] = {L"0", L"1", L"2", L"3"};
    for (std::size_t axis = 0; axis < m_axisMap.size(); ++axis)
        m_axisMap[axis] = ReadIniInt(IniFileName, L"Hardware", kKeys[axis], kDefaults[axis]);
}

void HardwareManager::chooseHardware() {
    // The candidate tries to open the board in its constructor. If it does not report itself
    // initialised, it is released when this function returns and the stand already held stays
    // untouched until the fallback below.
    const SmartCountedPtr<Hardware> board(new HardwareVantrelBox1());
    if (board->isInitialised()) {
        setHardware(board);
        return;
    }
    // A fresh emulated stand would read I/O word 0, both limit switches hit, until its first sample.
    if (m_hardware && isEmulated())
        return;
    setHardware(SmartCountedPtr<Hardware>(new HardwareEmulated()));
}

void HardwareManager::setHardware(SmartCountedPtr<Hardware> hardware) {
    // This second reference keeps the old stand alive until the function returns, so its
    // destructor runs when m_hardware already names the new one.
    const SmartCountedPtr<Hardware> previous = m_hardware;
    m_hardware = std::move(hardware);
}

bool HardwareManager::isEmulated() const {
    return !m_hardware || dynamic_cast<HardwareEmulated*>(m_hardware.get()) != nullptr;
}

void HardwareManager::installBoardQuery() {
    // The manager is looked up at each query, so a stand installed later changes the answer.
    StandBoardQuery::install([] { return !instance().isEmulated(); });
}

// With XAxis=2, axis 0 gives channel 2, while 6 lies outside the map and comes back as 6.
std::int32_t HardwareManager::hardwareChannel(std::int32_t axis) const {
    if (axis < 0 || axis >= static_cast<std::int32_t>(m_axisMap.size()))
        return axis;
    return m_axisMap[static_cast<std::size_t>(axis)];
}

void HardwareManager::forwardReservedOperation() {
    m_hardware->reservedOperation();
}

std::wstring HardwareManager::infoLine(std::int32_t line) {
    return m_hardware->infoLine(line);
}

void HardwareManager::zeroMass(float preset) {
    // Takes the reading as received, not the shown one, which may already have an earlier zero and
    // scale in it. Zeroing twice therefore does not add up.
    m_massZero = m_hardware ? m_hardware->rawMassReading() : 0.0f;
    m_massPreset = preset;
}

std::int32_t HardwareManager::readChannel(std::int32_t axis) {
    return m_hardware->readChannel(hardwareChannel(axis));
}

bool HardwareManager::channelError(std::int32_t axis) {
    return m_hardware->channelError(hardwareChannel(axis));
}

void HardwareManager::clearChannelError(std::int32_t axis) {
    m_hardware->clearChannelError(hardwareChannel(axis));
}

std::int32_t HardwareManager::channelCount() {
    return m_hardware->channelCount();
}

double HardwareManager::load() {
    return m_hardware->rawLoad();
}

double HardwareManager::position() {
    return m_hardware->rawPosition();
}

double HardwareManager::velocity() {
    return m_hardware->velocity();
}

std::int32_t HardwareManager::ioWord() {
    return m_hardware->ioWord();
}

bool HardwareManager::isExtensometerActive() {
    return m_hardware->isExtensometerActive();
}

bool HardwareManager::isPresent() {
    return m_hardware->isPresent();
}

void HardwareManager::setChannelInputType(std::int32_t axis, const ZendalDataGuid& key) {
    m_hardware->setChannelInputType(hardwareChannel(axis), key);
}

void HardwareManager::setChannelInterpolation(std::int32_t axis, const ZendalDataGuid& key) {
    m_hardware->setChannelInterpolation(hardwareChannel(axis), key);
}

void HardwareManager::setChannelStartupZero(std::int32_t axis, const ZendalDataGuid& key) {
    m_hardware->setChannelStartupZero(hardwareChannel(axis), key);
}

void HardwareManager::setChannelRefMarkDirection(std::int32_t axis, const ZendalDataGuid& key) {
    m_hardware->setChannelRefMarkDirection(hardwareChannel(axis), key);
}

void HardwareManager::applyChannelSettings() {
    m_hardware->applyChannelSettings();
}

void HardwareManager::startHardware() {
    m_hardware->start();
    m_hardware->applyChannelSettings();
}

void HardwareManager::showMass(StreamMessage& sample) const {
    // With preset 10, zero 50, stand scale 2 and test scale 1, an e2 of 52 becomes (10 + 52 - 50)
    // x 2 x 1 = 24. The preset is scaled too, so a sample equal to the zero shows 20. The sample
    // is overwritten, so a second pass would correct it twice.
    sample.m_e2 = (m_massPreset + sample.m_e2 - m_massZero) * m_massScale * m_massScaleOfTest;
}

void ZeroMassChannel() {
    HardwareManager::instance().zeroMass(0.0f);
}

void ZeroMassChannelAt(float value) {
    HardwareManager::instance().zeroMass(value);
}

void ResetMassScale() {
    HardwareManager::instance().setMassScaleOfTest(1.0f);
}

// Replaces the test's factor instead of multiplying it: 2 followed by 3 leaves 3. The stand's own
// factor is kept.
void SetMassScale(float value) {
    HardwareManager::instance().setMassScaleOfTest(value);
}
