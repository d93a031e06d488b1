#pragma once

#include <string>

// The stage's own settings, read from its INI file with defaults; every key read is written back, so
// the file ends up holding every key in table order.
class DemoStageSettings {
public:
    static const std::wstring kFileName; // "Settings\DemoStage.ini", in the data folder

    static DemoStageSettings read(const std::wstring& file = kFileName);

    float m_maxLoad{250};        // kept, no effect
    float m_minDistance{-200};   // scale of the stage picture: the crosshead is lowest here
    float m_maxDistance{0};      // kept, no effect
    float m_minVelocity{-254};   // kept, no effect
    float m_maxVelocity{254};    // jog speed, mm/min
    float m_percentNoise{0.01f}; // noise amplitude
    float m_slope{1.0f};         // configured slope, N/mm
    float m_break{30.0f};        // kept, no effect
};
