#include "QuorbitWarningMessageManager.h"

namespace {

// "ErrM" measuring, "ErrS" settings and part files, "ErrV" entry checks, "Msg" program playback. Two
// keys share 502 and two share 503; the texts differ.
const wchar_t* const kMessageKeys[] = {
    L"ErrM001_MeasFail",
    L"ErrM002_WrongFeats",
    L"ErrM003_TooFewFeats",
    L"ErrM004_NoResult",
    L"ErrM005_TooManyFeats",
    L"ErrM006_ParaLines",
    L"ErrM007_PerpLines",
    L"ErrM100_TooFewPoints",
    L"ErrM101_AlreadyLeveled-zodi",
    L"ErrS200_SettingsNotCompatible",
    L"ErrS201_SettingsNotFound",
    L"ErrS220_PartFileNotCompatible",
    L"ErrS222_PartFileNotLoaded",
    L"ErrV300_MustNotBeBlank",
    L"ErrV301_DuplicateName",
    L"Msg500_ProgramPlaybackStarted",
    L"Msg501_ProgramPlaybackFinished",
    L"Msg502_ProgramPlaybackAborted",
    L"Msg502_ProgramPlaybackMoveToTargetPos",
    L"Msg503_ProgramPlaybackFireProbeWhenSatisified",
    L"Msg503_ProgramPlaybackResumed",
};

} // namespace

QuorbitWarningMessageManager::QuorbitWarningMessageManager() {
    for (const wchar_t* const key : kMessageKeys)
        addRecord(new QuorbitWarningMessage(ZendalDataGuid(key)));
}

VANTREL_CATALOGUE_MADE(QuorbitWarningMessageManager, QuorbitWarningMessage);
