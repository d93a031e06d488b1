#pragma once

#include "KvCoefficient.h"
#include "NimbralOSColor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class KvTestStep;

// What several step classes do the same way: a controller command, a phrase's text in
// the current language, the notify line of the debug log and a coefficient the step must hold.

// The command with its arguments, the missing ones 0.
void SendStepCommand(std::int32_t code, float data1 = 0, float data2 = 0);
std::wstring StepPhrase(const wchar_t* key);
// "<class>::handleNotify(<status>, <io>)" when the status is non-zero and its bit 0x2 clear.
void LogStepNotify(std::wstring_view className, std::int32_t status, std::int32_t io);
// The same line for a step of one class all its life, kept by the step: notifies come at every sample,
// and one like the one before (a step in wait sees the same status and word again and again) writes the
// line made then. The class name is a text that outlives the line (the class's constant).
class StepNotifyLine {
public:
    explicit StepNotifyLine(std::wstring_view className) : m_className(className) {}
    // In line: the If step writes it for every sample of a tick.
    void write(std::int32_t status, std::int32_t io) {
        if (!isWritten(status))
            return;
        if (!m_whole || m_status != status || m_io != io)
            remake(status, io);
        send();
    }
    // Whether a notify of the status is logged at all.
    static bool isWritten(std::int32_t status) { return status != 0 && (status & 0x2) == 0; }

private:
    void remake(std::int32_t status, std::int32_t io);
    void send() const;

    std::wstring_view m_className;
    std::wstring m_line;
    std::int32_t m_status = 0;
    std::int32_t m_io = 0;
    // False while the line is half made (an allocation failed), so it is not written again.
    bool m_whole = false;
};
// The same with the step's class name, asked for only when the line is written.
void LogStepNotify(const KvTestStep& step, std::int32_t status, std::int32_t io);
// The step's coefficient of the key; a step that lacks it throws "operator->() NULL PTR".
KvCoefficientPtr RequiredCoefficient(const KvTestStep& step, const wchar_t* key);
KvCoefficientPtr RequiredCoefficient(const KvTestStep& step, const ZendalDataGuid& key);
// Its value text, and whether it is defined.
std::wstring RequiredValueText(const KvTestStep& step, const wchar_t* key);
bool RequiredIsDefined(const KvTestStep& step, const wchar_t* key);
// The section colour that many step kinds share: red for section 1 (the stop conditions), else black.
NimbralOSColor SharedSectionStyle(std::int32_t section);
