/*
 * Holds a list of reference frames with two pointers into it. The constructor runs reset, so both
 * pointers have a record from the start.
 */
#include "QuorbitReferenceFrameManager.h"

#include "AxisFrame.h"

namespace {
const ZendalDataGuid kLocked(L"LockFeature");
const ZendalDataGuid kUnlocked(L"UnlockFeature");
const ZendalDataGuid kNoAutoSave(L"NoAutoSaveUCS");
} // namespace

QuorbitReferenceFrameManager::QuorbitReferenceFrameManager() {
    reset();
}

void QuorbitReferenceFrameManager::reset() {
    clear();
    const AxisFrame identity;
    const RecordPtr frame = addRecord(new QuorbitReferenceFrame());
    frame->setFromTransform(identity);
    // Current and working frame are the same record here, not two copies, until setWorkingFrame
    // picks another.
    m_currentFrame = frame;
    m_workingFrame = frame;
    m_flags.fill(false);
    m_lockState = kLocked;
    m_autoSaveSetting = kNoAutoSave;
}

void QuorbitReferenceFrameManager::toggleLock() {
    m_lockState = m_lockState == kLocked ? kUnlocked : kLocked;
}

bool QuorbitReferenceFrameManager::isReady() const {
    // Flag 5 matters only while flag 1 is on.
    return (!m_flags[0] || m_flags[4]) && m_flags[1] && m_flags[2] && m_flags[3];
}

VANTREL_CATALOGUE_MADE(QuorbitReferenceFrameManager, QuorbitReferenceFrame);
