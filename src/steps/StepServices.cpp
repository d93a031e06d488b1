#include "StepServices.h"

#include "BaseException.h"
#include "ControllerCommandSink.h"
#include "KvTestStep.h"
#include "ZendalOSServices.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <charconv>

void SendStepCommand(std::int32_t code, float data1, float data2) {
    ControllerCommandSink::current().send(code, data1, data2, 0);
}

std::wstring StepPhrase(const wchar_t* key) {
    return ZendiTextManager::instance().phraseText(ZendalDataGuid(key));
}

namespace {

// A decimal number as std::to_wstring writes it, without its formatted-print machinery: a step logs at
// every sample it is notified of. Answers the end of what it wrote; `at` has room for 11 characters.
wchar_t* PutDecimal(wchar_t* at, std::int32_t number) {
    char digits[16];
    const char* const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    for (const char* digit = digits; digit != end; ++digit)
        *at++ = static_cast<wchar_t>(*digit);
    return at;
}

// "<class>::handleNotify(<status>, <io>)" and its line end, in place of what the line held.
void MakeNotifyLine(std::wstring& line, std::wstring_view className, std::int32_t status, std::int32_t io) {
    static constexpr std::wstring_view kOpen = L"::handleNotify(";
    // The numbers and their separators, written in place; the line then takes them in one append.
    wchar_t tail[kOpen.size() + 2 * 11 + 4];
    wchar_t* at = std::copy(kOpen.begin(), kOpen.end(), tail);
    at = PutDecimal(at, status);
    *at++ = L',';
    *at++ = L' ';
    at = PutDecimal(at, io);
    *at++ = L')';
    *at++ = L'\n';
    line.assign(className).append(tail, static_cast<std::size_t>(at - tail));
}

} // namespace

void LogStepNotify(std::wstring_view className, std::int32_t status, std::int32_t io) {
    if (!StepNotifyLine::isWritten(status))
        return;
    // Kept between notifies, which come at every sample; a sample like the one before (a step in wait
    // sees the same status and word again and again) writes the line it made then.
    thread_local std::wstring line;
    thread_local std::int32_t lineStatus = 0;
    thread_local std::int32_t lineIo = 0;
    thread_local std::size_t lineClassSize = 0;
    thread_local bool lineWhole = false;
    const bool same = lineWhole && lineStatus == status && lineIo == io && lineClassSize == className.size() &&
                      std::wstring_view(line).substr(0, lineClassSize) == className;
    if (!same) {
        // A line left half made by a failed allocation is not written again.
        lineWhole = false;
        MakeNotifyLine(line, className, status, io);
        lineStatus = status;
        lineIo = io;
        lineClassSize = className.size();
        lineWhole = true;
    }
    ZendalOSServices::installed().writeDebugLog(line);
}

void StepNotifyLine::remake(std::int32_t status, std::int32_t io) {
    m_whole = false;
    MakeNotifyLine(m_line, m_className, status, io);
    m_status = status;
    m_io = io;
    m_whole = true;
}

void StepNotifyLine::send() const {
    ZendalOSServices::installed().writeDebugLog(m_line);
}

void LogStepNotify(const KvTestStep& step, std::int32_t status, std::int32_t io) {
    if (!StepNotifyLine::isWritten(status))
        return;
    std::wstring storage;
    LogStepNotify(StepClassOf(step, storage), status, io);
}

KvCoefficientPtr RequiredCoefficient(const KvTestStep& step, const wchar_t* key) {
    return RequiredCoefficient(step, ZendalDataGuid(key));
}

KvCoefficientPtr RequiredCoefficient(const KvTestStep& step, const ZendalDataGuid& key) {
    KvCoefficientPtr coefficient = step.findCoefficient(key);
    if (!coefficient)
        throw BaseException("operator->() NULL PTR", __FILE__, __LINE__);
    return coefficient;
}

std::wstring RequiredValueText(const KvTestStep& step, const wchar_t* key) {
    return RequiredCoefficient(step, key)->valueHolder()->toWideString();
}

bool RequiredIsDefined(const KvTestStep& step, const wchar_t* key) {
    return !RequiredCoefficient(step, key)->isUndefined();
}

NimbralOSColor SharedSectionStyle(std::int32_t section) {
    NimbralOSColor colour;
    if (section == 1)
        colour.m_red = 255;
    return colour;
}
