/*
 * Puts a question to the operator in the middle of a running test and holds the test until it is
 * answered. doRunAction either skips the question or has showPopup open the popup that fits the
 * ask kind, then returns true on further calls while the step waits. The reply comes back through
 * acceptAnswer, which fills the answer field or, for a table, leaves it to acceptTableRow to set
 * test variables. The flag m_answered records that a reply was taken, and isPromptShowing reads
 * it.
 */
#include "KvAskStep.h"

#include "AnswerFields.h"
#include "ApplicationMessagePoster.h"
#include "IniSettings.h"
#include "KvAskTypeCoefficient.h"
#include "KvFieldNameCoefficient.h"
#include "KvFileNameCoefficient.h"
#include "KvOncePerBatchCoefficient.h"
#include "KvPromptCoefficient.h"
#include "KvTest.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSMain.h"
#include "NimbralOSTextStyle.h"
#include "OSMainAccess.h"
#include "OperatorPrompts.h"
#include "StepServices.h"
#include "WideTextFormat.h"
#include "ZendalLayoutFlatButton.h"
#include "ZendalLayoutLabel.h"
#include "ZendalLayoutWindow.h"
#include "ZendalOSServices.h"

#include <algorithm>

namespace {

constexpr const wchar_t* kFieldName = L"CoefFieldName";
constexpr const wchar_t* kPrompt = L"CoefPrompt";
constexpr const wchar_t* kAskType = L"CoefAskType";
constexpr const wchar_t* kFileName = L"CoefFileName";
constexpr const wchar_t* kOncePerBatch = L"CoefOncePerBatch";
constexpr const wchar_t* kSignature = L"AskIsDigitalSignature";
constexpr const wchar_t* kTable = L"AskIsTable";

using NimbralOSColors::kWhite;

// Gives an empty pointer while there is no main screen object to make the style.
SmartCountedPtr<NimbralOSTextStyle> Font(int size) {
    const SmartCountedPtr<NimbralOSMain> osMain = OSMainAccess::current();
    return osMain ? osMain->newTextStyle(L"Segoe UI Semibold", size, 0) : SmartCountedPtr<NimbralOSTextStyle>();
}

// How each kind's popup is opened: which popup, the editor's field kind, whether the prompt is also the
// second text, and the events of its buttons.
enum class Popup { OneField, Login, YesNo, YesNoCancel };
struct AskKind {
    const wchar_t* kind;
    Popup popup;
    std::int32_t fieldKind;
    std::vector<std::wstring> events;
};

const std::vector<std::wstring> kDoneCancel = {L"AskDone", L"AskCancel", L"AskDone", L"AskCancel"};

// The table and image kinds have no row here, since showPopup deals with them before it searches
// this list.
const std::vector<AskKind>& AskKinds() {
    static const std::vector<AskKind> kinds = {
        {L"AskIsAlphanumeric", Popup::OneField, 0, kDoneCancel},
        {L"AskIsInteger", Popup::OneField, 8, kDoneCancel},
        {L"AskIsDistance", Popup::OneField, 2, kDoneCancel},
        {L"AskIsTime", Popup::OneField, 3, kDoneCancel},
        {L"AskIsCompression", Popup::OneField, 22, kDoneCancel},
        {L"AskIsTension", Popup::OneField, 21, kDoneCancel},
        {L"AskIsSpeed", Popup::OneField, 16, kDoneCancel},
        {L"AskIsNumeric", Popup::OneField, 13, kDoneCancel},
        {kSignature, Popup::Login, 13, kDoneCancel},
        {L"AskIsYesNo", Popup::YesNo, 0, {L"AskYes", L"AskNo", L"AskYes", L"AskNo"}},
        {L"AskIsYesCancel", Popup::YesNo, 0, {L"AskYes", L"AskCancel", L"AskYes", L"AskCancel"}},
        {L"AskIsYesNoCancel", Popup::YesNoCancel, 0,
         {L"AskYes", L"AskNo", L"AskCancel", L"AskYes", L"AskNo", L"AskCancel"}},
    };
    return kinds;
}

} // namespace

// The colon test catches a drive without any separator, such as "C:a.csv". Two dots in a row are
// refused wherever they stand: "a.b.csv" passes, "a..b.csv" does not.
bool IsBareFileName(const std::wstring& name) {
    return name.find_first_of(L"/\\:") == std::wstring::npos && name.find(L"..") == std::wstring::npos;
}

KvAskStep::KvAskStep() {
    setSectionExpanded(0, true);
    setSectionExpanded(1, false);
    addCoefficient(MakeCounted<KvFieldNameCoefficient>(), 0);
    addCoefficient(MakeCounted<KvPromptCoefficient>(), 0);
    addCoefficient(MakeCounted<KvAskTypeCoefficient>(), 0);
    addCoefficient(MakeCounted<KvFileNameCoefficient>(), 0);
    addCoefficient(MakeCounted<KvOncePerBatchCoefficient>(), 0);
}

// The key has to name a coefficient the step holds, because the search result is used without a
// null test.
std::wstring KvAskStep::valueOf(const wchar_t* key) const {
    return findCoefficient(ZendalDataGuid(key))->valueHolder()->toWideString();
}

void KvAskStep::buildEditorForm(const Page& page, std::int32_t width, std::int32_t height, std::int32_t extra) {
    KvTestStep::buildEditorForm(page, width, height, extra);
    const bool table = valueOf(kAskType) == kTable;
    // A table step gets the lower prompt page, 130 instead of 175, which leaves room for the file
    // name and the browse button placed from 252 down.
    m_page.build(*this, page, width, 120, table ? 130 : 175, 24);
    if (!table)
        return;
    const SmartCountedPtr<ZendalLayoutFlatButton> browse(
        new ZendalLayoutFlatButton(ZendalDataGuid(L"BrowseTable"), width - 125, 265, 100, 35));
    browse->setTextStyle(Font(24));
    page->addChild(browse);
    const std::wstring file = valueOf(kFileName);
    // The label ends where the button begins: 15 + (width - 140) = width - 125. Change both
    // together.
    const SmartCountedPtr<ZendalLayoutLabel> label(
        new ZendalLayoutLabel(15, 252, width - 140, 16, file.empty() ? std::wstring(L" ") : file, false, false));
    label->setTextStyle(Font(12));
    page->addChild(label);
}

// The white strip is painted first, so whatever the base class draws lies on top of it. With a
// content height of 275 it runs from 275 to 295.
void KvAskStep::drawRow(NimbralOSDeviceContext& dc, std::int32_t width, std::int32_t height, bool panel) {
    const std::int32_t content = contentHeight(false);
    dc.fillRoundRectSmooth(0, content, width, content + 20, 14, kWhite);
    KvTestStep::drawRow(dc, width, height, panel);
}

std::wstring KvAskStep::tabName() const {
    return StepPhrase(L"AskStepTabName");
}

std::wstring KvAskStep::stepName() const {
    return StepPhrase(L"AskStepName");
}

std::int32_t KvAskStep::rowCount(std::int32_t section) const {
    if (section != 0)
        return 0;
    return gKvTestPtr && gKvTestPtr->hasMaterialBatch() ? 3 : 2;
}

// rowCount sets the upper bound, so row 2, the once-per-batch choice, gives an empty pointer
// unless there is a material batch. A negative row passes that first test and is caught by the
// last line.
KvCoefficientPtr KvAskStep::coefficientAt(std::int32_t section, std::int32_t row, std::int32_t /*column*/) const {
    if (section != 0 || row >= rowCount(0))
        return {};
    static constexpr const wchar_t* kRows[] = {kFieldName, kAskType, kOncePerBatch};
    return row >= 0 ? findCoefficient(ZendalDataGuid(kRows[row])) : KvCoefficientPtr();
}

void KvAskStep::applyEditorValues() {
    KvTestStep::applyEditorValues();
    m_page.apply(*this);
}

KvCoefficientPtr KvAskStep::keyCoefficient(std::int32_t n) const {
    if (n == 0)
        return findCoefficient(ZendalDataGuid(kFieldName));
    if (n == 1)
        return findCoefficient(ZendalDataGuid(kAskType));
    return {};
}

bool KvAskStep::doRunAction(KvRunStatus& /*status*/) {
    if (m_done)
        return false;
    const std::wstring field = valueOf(kFieldName);
    // In a batch that is no longer new, the answer already in the field is taken over and the step
    // is done without a popup. If the field does not exist, the step is still done and its answer
    // text stays as it was.
    if (gKvTestPtr->hasMaterialBatch() && valueOf(kOncePerBatch) == L"Yes" && !gKvTestPtr->isNewBatch()) {
        if (AnswerFields::contains(field))
            m_answerText = AnswerFields::valueOf(field);
        m_done = true;
        return false;
    }
    if (m_started)
        return true;
    // The field has to exist before the popup opens: acceptAnswer stores only into a field that is
    // already there, so the answer would otherwise be dropped without a message.
    if (!AnswerFields::contains(field))
        AnswerFields::addField(field, {});
    // m_started is set only after this call has succeeded, so a refused table file does not leave
    // the step waiting for an answer nobody can give.
    if (!showPopup(valueOf(kAskType), promptText()))
        return false;
    m_started = true;
    PostApplicationMessage(L"RegenToolbars");
    return true;
}

bool KvAskStep::showPopup(const std::wstring& kind, const std::wstring& prompt) {
    OperatorPrompts& prompts = OperatorPrompts::current();
    if (kind == kTable) {
        const std::wstring file = valueOf(kFileName);
        // Folder parts are refused before the prompt gets the name: "sub\a.csv" sets the step's
        // error and opens nothing.
        if (!IsBareFileName(file)) {
            setError(true, L"Table file name is not a file of the tests folder: " + file, __FILE__, __LINE__);
            return false;
        }
        prompts.showAskTablePrompt(prompt, file);
        return true;
    }
    if (kind == L"AskIsImage") {
        prompts.showAskImagePrompt(prompt);
        return true;
    }
    const auto& kinds = AskKinds();
    const auto row = std::find_if(kinds.begin(), kinds.end(), [&](const AskKind& k) { return kind == k.kind; });
    // An unknown kind opens nothing; the step waits until the test is stopped.
    if (row == kinds.end())
        return true;
    const bool twoTexts = row->popup == Popup::YesNo || row->popup == Popup::YesNoCancel;
    // The four popups share one description; the default answer, the flag and the length of 40 are
    // the same for each, while the field kind, the second text and the events depend on the row.
    const AskPromptField popup{.prompt = prompt,
                               .second = twoTexts ? prompt : std::wstring(),
                               .initial = defaultAnswer(),
                               .fieldKind = row->fieldKind,
                               .flag = 1,
                               .maxLength = 40,
                               .events = row->events};
    switch (row->popup) {
    case Popup::OneField:
        prompts.showAskPromptOneField(popup);
        break;
    case Popup::Login:
        prompts.showAskLogin(popup);
        break;
    case Popup::YesNo:
        prompts.showAskYesNo(popup);
        break;
    case Popup::YesNoCancel:
        prompts.showAskYesNoCancel(popup);
        break;
    }
    return true;
}

// Without the field the answer text keeps its earlier value, yet the step still counts as
// answered.
bool KvAskStep::batchAction() {
    const std::wstring field = valueOf(kFieldName);
    if (AnswerFields::contains(field))
        m_answerText = AnswerFields::valueOf(field);
    finish();
    m_answered = true;
    return true;
}

// A step whose prompt is undefined reports false even while it waits for its answer.
bool KvAskStep::isPromptShowing() const {
    return !findCoefficient(ZendalDataGuid(kPrompt))->isUndefined() && !m_answered;
}

std::wstring KvAskStep::promptText() const {
    const std::wstring text = PlainPromptText(*this);
    return gKvTestPtr ? gKvTestPtr->substituteVariables(text) : text;
}

std::wstring KvAskStep::defaultAnswer() const {
    if (valueOf(kAskType) == kSignature)
        return {};
    const std::wstring field = valueOf(kFieldName);
    // The field is looked up first, so the ini switch is read only when there is an answer to
    // offer.
    if (!AnswerFields::contains(field) || ReadIniInt(IniFileName, L"Tests", L"UseLastAskMessageResponse", L"1") == 0)
        return {};
    return AnswerFields::valueOf(field);
}

// For a table the answer is the key of the chosen row, and the step counts as answered only if
// that row is found. The other kinds count as answered in any case, even when the field is absent
// and nothing is stored.
void KvAskStep::acceptAnswer(const std::wstring& answer) {
    m_answerText = answer;
    const std::wstring kind = valueOf(kAskType);
    if (kind == kTable) {
        acceptTableRow(answer);
        return;
    }
    // A signature is stored with the text it belongs to: the prompt "Approved" and the answer "Lab
    // 2" give "Approved - Lab 2". The prompt is taken here without the substitution that
    // promptText applies.
    if (kind == kSignature)
        m_answerText = PlainPromptText(*this) + L" - " + answer;
    const std::wstring field = valueOf(kFieldName);
    if (AnswerFields::contains(field))
        AnswerFields::setFieldValue(field, m_answerText);
    m_answered = true;
}

void KvAskStep::acceptTableRow(const std::wstring& key) {
    const PromptTable& table = OperatorPrompts::current().askTable();
    const std::int32_t row = table.indexOf(key);
    // An unknown key changes no variable and leaves m_answered as it was.
    if (row < 0)
        return;
    LogDebugText(L"AskTable: Responded with '" + key + L"'\n");
    const std::vector<double>& numbers = table.numbers[static_cast<std::size_t>(row)];
    const std::vector<std::wstring>& texts = table.texts[static_cast<std::size_t>(row)];
    // The shorter of the names and the numbers sets the limit, which keeps both indexes in range:
    // 5 names with 3 numbers set only the first 3 variables, even if there are more text cells.
    const std::size_t columns = std::min(table.columnNames.size(), numbers.size());
    for (std::size_t i = 0; i < columns; ++i) {
        const std::wstring& name = table.columnNames[i];
        // A row with fewer text cells than numbers takes the number where the text is missing.
        if (i < texts.size() && !texts[i].empty()) {
            gKvTestPtr->setVariableText(name, texts[i]);
            LogDebugText(L"AskTable:    " + name + L" = " + texts[i] + L"\n");
        } else {
            // An empty text cell ends up here as well as a missing one: names A and B with texts
            // "x" and "" and numbers 0 and 2.5 give A the text "x" and B the value 2.5.
            gKvTestPtr->setVariableValue(name, numbers[i]);
            LogDebugText(L"AskTable:    " + name + L" = " + FormatWideText(L"%.12g", numbers[i]) + L"\n");
        }
    }
    m_answered = true;
}

// Adds just what is absent, so a second call changes nothing. valueOf relies on these entries
// being present when it is asked for their keys.
void KvAskStep::addMissingCoefficients() {
    if (!findCoefficient(ZendalDataGuid(kAskType)))
        addCoefficient(MakeCounted<KvAskTypeCoefficient>(), 0);
    if (!findCoefficient(ZendalDataGuid(kFileName)))
        addCoefficient(MakeCounted<KvFileNameCoefficient>(), 0);
    if (!findCoefficient(ZendalDataGuid(kOncePerBatch)))
        addCoefficient(MakeCounted<KvOncePerBatchCoefficient>(), 0);
}

// The name is stored as given; showPopup checks it when the step runs.
void KvAskStep::setTableFileName(const std::wstring& name) {
    findCoefficient(ZendalDataGuid(kFileName))->setValueText(name);
    PostApplicationMessage(L"UpdateSelectedCoef");
}
