#pragma once

#include "EmulatedController.h"

#include <mutex>
#include <utility>

// The emulated controller that the window thread and the stream thread share. Every use runs under one
// lock, held for one action and never across a pipe call, so a slow main program cannot stall the window.
class GuardedController {
public:
    explicit GuardedController(const DemoStageEnvironment& environment) : m_controller(environment) {}

    // Runs action(EmulatedController&) under the lock and answers what it answers.
    template <typename Action> decltype(auto) with(Action&& action) {
        const std::lock_guard<std::mutex> hold(m_lock);
        return std::forward<Action>(action)(m_controller);
    }

private:
    std::mutex m_lock;
    EmulatedController m_controller;
};
