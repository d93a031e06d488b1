#pragma once

#include "QuorbitReferenceFrame.h"
#include "SettingsCatalogue.h"
#include "ZendalDataGuid.h"

#include <array>

// The reference frames, with the current frame (the one the position pipeline applies), the working
// frame, the lock state the "LockFeature" command toggles and an auto-save setting. In this program it
// holds only the identity frame made at reset; nothing adds or selects frames, and it is not a section
// of the settings file. GUI thread only.
class QuorbitReferenceFrameManager
    : public SettingsCatalogue<QuorbitReferenceFrameManager, QuorbitReferenceFrame> {
public:
    QuorbitReferenceFrameManager();

    std::wstring elementName() const override { return L"referenceFrameManager"; }

    // One identity frame, current and working; the flags false, "LockFeature", "NoAutoSaveUCS".
    void reset();
    // "LockFeature" becomes "UnlockFeature"; any other state becomes "LockFeature".
    void toggleLock();
    // Whether the working frame keeps its own way: (flag 1 off or flag 5 on) and flags 2 to 4 on.
    bool isReady() const;

    const ZendalDataGuid& lockState() const { return m_lockState; }
    void setLockState(const ZendalDataGuid& state) { m_lockState = state; }
    const ZendalDataGuid& autoSaveSetting() const { return m_autoSaveSetting; }
    RecordPtr currentFrame() const { return m_currentFrame; }
    RecordPtr workingFrame() const { return m_workingFrame; }
    void setWorkingFrame(const RecordPtr& frame) { m_workingFrame = frame; }
    // Flags 1 to 5 are indices 0 to 4.
    void setFlag(std::size_t index, bool value) { m_flags.at(index) = value; }

private:
    ZendalDataGuid m_lockState;
    ZendalDataGuid m_autoSaveSetting;
    RecordPtr m_currentFrame;
    RecordPtr m_workingFrame;
    std::array<bool, 5> m_flags{};
};

VANTREL_CATALOGUE_EXTERN(QuorbitReferenceFrameManager, QuorbitReferenceFrame);
