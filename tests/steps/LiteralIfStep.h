#pragma once

#include "KvIfStep.h"

// The If step as first written: the run's results computed and the formula solved at every notify.
class LiteralIfStep : public KvIfStep {
public:
    void handleNotify(std::int32_t status, std::int32_t io) override {
        KvIfStep::handleNotify(status, io);
        decideDueFormula();
    }
};
