#pragma once

// The positions step of the per-frame poll, after the counts are stored: on the first frame of the run
// (`settingsApplied` false, the caller's own flag, then set) the position pipeline takes its settings;
// every frame the corrected X, Y, Z and Q go into "ChannelValue" of channels 0 to 3. A pipeline that
// cannot be built or read (a missing channel, table or record) leaves the values as they were and is
// logged once a run. GUI thread only.
void PollStandPositions(bool& settingsApplied);
