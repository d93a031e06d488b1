#pragma once

#include <string>

// Times one start-up phase: made with its label, it takes the main object's millisecond clock; when it
// goes it writes the label and the elapsed milliseconds ("Product Init: 1234") to the log manager as
// profile information.
class ProfileTimer {
public:
    explicit ProfileTimer(std::wstring label);
    ~ProfileTimer();
    ProfileTimer(const ProfileTimer&) = delete;
    ProfileTimer& operator=(const ProfileTimer&) = delete;

private:
    std::wstring m_label;
    // The start as decimal text, as it is kept.
    std::wstring m_start;
};
