#pragma once

#include "NimbralOSMain.h"
#include "NimbralOSXPDateTime.h"

// An OS main whose new moments are the time now: the reference frames that the readout's position
// transform reads are dated when they are made.
class DatingOSMain : public NimbralOSMain {
public:
    SmartCountedPtr<NimbralOSDateTime> newDateTime() override {
        SmartCountedPtr<NimbralOSDateTime> now(new NimbralOSXPDateTime);
        now->setToNow();
        return now;
    }
};
