#pragma once

#include "KvTestStep.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

// The load types a motion step gives its coefficients.
namespace LoadType {
inline constexpr std::int32_t kNone = 0;
inline constexpr std::int32_t kCompression = 2;
} // namespace LoadType

// What the plain motion steps (to a load, a distance, a break, an input line, and home) share: their
// coefficients made by key with the load types of their direction, the three editor sections ("StopTestIf"
// in red, "StepDataHeader"), the names and pictures of their kind, the settings sent only when defined,
// the notify log line and the two ways a watched bit ends the motion. Each stored class derives from
// one family of this folder and keeps only its own table row. GUI thread only.
class PlainMotionStep : public KvTestStep {
public:
    // What tells one stored class of a family from another.
    struct Kind {
        const wchar_t* className;
        // "Pull", "Push" or "Home": the phrases "<kind>StepTabName" and "<kind>StepName".
        const wchar_t* phraseKind;
        std::int32_t pictureCollecting;
        std::int32_t picturePlain;
        bool push;
        // The phrase kind while the current test runs in height mode; none keeps phraseKind.
        const wchar_t* heightPhraseKind = nullptr;
    };
    // The coefficient keys of each editor section's rows, in order.
    using Layout = std::array<std::vector<const wchar_t*>, 3>;

    std::wstring tabName() const override;
    std::wstring stepName() const override;
    std::int32_t imageId() const override;
    bool isRemovable() const override { return true; }
    std::int32_t sectionCount() const override { return 3; }
    std::int32_t rowCount(std::int32_t section) const override;
    bool hasSectionHeader(std::int32_t section) const override { return section == 1 || section == 2; }
    std::wstring sectionTitle(std::int32_t section) const override;
    NimbralOSColor sectionStyle(std::int32_t section) const override;
    KvCoefficientPtr coefficientAt(std::int32_t section, std::int32_t row, std::int32_t column) const override;
    KvCoefficientPtr keyCoefficient(std::int32_t n) const override;
    std::wstring className() const final { return m_kind.className; }
    std::wstring_view fixedClassName() const final { return m_kind.className; }

    // The direction argument of the open and the load moves: 1 pushes, 0 pulls.
    float direction() const { return m_kind.push ? 1.0f : 0.0f; }

protected:
    // Makes the coefficients of `keys` in order; `directional` gives them the load types of the kind's
    // direction, else 0. `keyCoefficients` are the keys that keyCoefficient 0 and 1 answer.
    PlainMotionStep(const Kind& kind, const std::vector<const wchar_t*>& keys, Layout layout,
                    std::array<const wchar_t*, 2> keyCoefficients, bool directional, bool waitsForSamples);

    // The coefficient of the key; a step that lacks it throws "operator->() NULL PTR".
    KvCoefficientPtr required(const wchar_t* key) const;
    bool isDefined(const wchar_t* key) const { return !required(key)->isUndefined(); }
    // The value text of the key's coefficient.
    std::wstring valueText(const wchar_t* key) const;
    // The plain number of the key's value text when defined, else `otherwise`.
    double definedNumber(const wchar_t* key, double otherwise) const;
    // The chosen input line (3 to 10) is at the chosen level in the I/O word; false while either
    // choice is undefined or names no line. Both choices as the step read them when it started
    // (refusesChosenLine), so that a sample costs a bit test.
    bool chosenLineAtLevel(std::int32_t io) const {
        const bool high = (io & m_chosenLineBit) != 0;
        return m_chosenLineBit != 0 && ((m_endsWhenHigh && high) || (m_endsWhenLow && !high));
    }
    // The type ("IOInput", "IOOutput", ...) that the input-line settings give the line.
    static std::wstring LineType(std::int32_t line);
    // The setting is sent as the plain number of its text, only when defined.
    void sendIfDefined(const wchar_t* key, std::int32_t code) const;
    static void send(std::int32_t code, double data1 = 0, double data2 = 0, double data3 = 0);
    // 1017 (break percent) and 1016 (minimum break), each when defined.
    void sendBreakWatches() const;
    // A chosen input line that names no line 3 to 10, or one whose type in the input-line settings is
    // none of `types`: the step error "Invalid Line No", and true. No chosen line is no error. Reads the
    // line and level that chosenLineAtLevel watches.
    bool refusesChosenLine(std::initializer_list<const wchar_t*> types);
    // The move's speed (getSpeed), worked out before its group begins. A speed that names nothing known,
    // or that is no finite number above 0, sets the step error and answers nothing: no group is begun.
    std::optional<double> speedBeforeGroup();
    // 1021, 1001, 1002: the start of every set-up group.
    static void beginSetup();
    // 1024 with the step number, 1022; the step is started.
    void endSetup();
    // The log line of a non-zero status without the unlogged bit.
    void logNotify(std::int32_t status, std::int32_t io) const;
    // The motion ended, then the exception raised (fatal or not by the test's settings).
    void endWithException(const wchar_t* text);
    // A watched bit: its coefficient (none for a watch the step lacks) and the exception it raises.
    struct Watch {
        std::int32_t bits;
        const wchar_t* key;
        const wchar_t* text;
    };
    // The first watch in order whose bit is in the status and whose coefficient is defined ends the
    // motion with its exception; true when one did.
    bool endedByWatch(std::int32_t status, std::initializer_list<Watch> watches);
    // The motion ended and the step done.
    void endDone();

private:
    const wchar_t* phraseKind() const;

    // Fixed for the step's life: its class name is.
    const Kind m_kind;
    Layout m_layout;
    std::array<const wchar_t*, 2> m_keyCoefficients;
    // The chosen line's bit of the I/O word (0: none) and the levels that end the step.
    std::int32_t m_chosenLineBit = 0;
    bool m_endsWhenHigh = false;
    bool m_endsWhenLow = false;
};

// A value text's plain number: the first comma as the point, 0 when it does not parse.
double PlainNumber(const std::wstring& text);
// The distance reading of the stand (channel 0's value).
double StandDistanceReading();
// "%14.12lf" of the evaluated target when the text is a name, else the text; empty while undefined.
std::wstring TargetText(KvCoefficient& target, double evaluated);
// The error of a target that names nothing known.
std::wstring CannotFindText(const std::wstring& valueText);
// The error of a speed that is no finite number above 0, naming its text when a name and its value.
std::wstring NoSpeedText(const std::wstring& valueText, double speed);
