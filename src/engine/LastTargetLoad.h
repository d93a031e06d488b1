#pragma once

// The last load target that a load motion or load-at-rate step sent to the controller, held at by the
// hold-load steps while it is set; a test start clears it. One process-wide record, GUI thread only.
struct LastTargetLoadRecord {
    bool isSet = false;
    // Newtons.
    float load = 0.0f;

    void clear() { *this = LastTargetLoadRecord(); }
};

LastTargetLoadRecord& LastTargetLoad();
