#pragma once

#include "ColorEntry.h"

// A catalogue colour held in memory, as the built-in catalogue makes it.
class FixedColorEntry : public ColorEntry {
public:
    FixedColorEntry(int red, int green, int blue) : m_red(red), m_green(green), m_blue(blue) {}

    NimbralOSColor colour() const override { return {m_red, m_green, m_blue, 0, false}; }
    void setColour(NimbralOSColor colour) override {
        m_red = colour.m_red;
        m_green = colour.m_green;
        m_blue = colour.m_blue;
    }

private:
    int m_red;
    int m_green;
    int m_blue;
};
