/*
 * Lets the operator pick a row of a table text file. build() reads and parses the file, moves the
 * columns into one process-wide state and turns the keys and names into a choice list for the
 * button. The button writes the picked key into m_choice, which answer() sends along with the
 * closing events. Since the state is static, each build replaces what table() and choiceList()
 * return, so callers must look a row up before the next table prompt is built.
 */
#include "FormPromptTable.h"

#include "ComboButton.h"
#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSFileForReading.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "PromptTableParser.h"
#include "ShellPrograms.h"
#include "SimpleListManager.h"
#include "TestsFolderFilePath.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalLayoutLabel.h"
#include "ZendalOSServices.h"

#include <memory>
#include <utility>

namespace {

// 65536 bytes per read, so a large file is gathered in several steps.
constexpr int kReadChunk = 1 << 16;
using NimbralOSColors::kBlack;
using NimbralOSColors::kRed;

// The table of the last table prompt, with its rows as a choice list. The list is shared with the
// choice buttons made from it, which may outlive the next build.
struct TableState {
    PromptTable table;
    // Null stands for "no table": build() then makes the error label instead of the choice button.
    SmartCountedPtr<SimpleListManager> choices;
};

// Created on first use and kept until the process ends, so table() can hand out a reference that
// stays valid while its contents change with each build.
TableState& State() {
    static TableState state;
    return state;
}

// The file's first bytes, up to the parser's limit; false when it could not be opened.
bool ReadTableFile(const std::wstring& path, std::string& bytes) {
    const SmartCountedPtr<NimbralOSFileForReading> file =
        OSMainAccess::current()->newFileForReading(path, false, false);
    if (!file || file->error() != 0)
        return false;
    std::string chunk(kReadChunk, '\0');
    // Each request is cut to what still fits under the limit: with a limit of 100000, say, the
    // second one would ask for 100000 - 65536 = 34464 bytes. A read of zero or less ends the loop,
    // and the bytes gathered so far still count as a success.
    while (bytes.size() < PromptTableParser::kMaxBytes) {
        const int wanted =
            static_cast<int>(std::min<std::size_t>(kReadChunk, PromptTableParser::kMaxBytes - bytes.size()));
        const int read = file->read(chunk.data(), kReadChunk, wanted);
        if (read <= 0)
            break;
        bytes.append(chunk.data(), static_cast<std::size_t>(read));
    }
    return true;
}

} // namespace

FormPromptTable::FormPromptTable(int x, int y, int width, int height, int cornerDiameter, std::wstring prompt,
                                 std::wstring fileName)
    : PromptPopupWindow(x, y, width, height, cornerDiameter, {L"MessageCancel", L"MessageDone"}),
      m_prompt(std::move(prompt)), m_fileName(std::move(fileName)) {}

FormPromptTable::~FormPromptTable() = default;

const PromptTable& FormPromptTable::table() {
    return State().table;
}

// A borrowed pointer: the next build drops the state's hold on the list, so don't keep it across
// prompts.
SimpleListManager* FormPromptTable::choiceList() {
    return State().choices.get();
}

std::wstring FormPromptTable::choice() const {
    return m_choice ? m_choice->toWideString() : std::wstring();
}

void FormPromptTable::build() {
    setLabels({L"MessageCancel", L"MessageDone"});
    m_choice = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString());
    TableState& state = State();
    // Both parts are cleared before the file is touched, so a failed read can't leave the rows of
    // the previous prompt behind.
    state.table = PromptTable();
    state.choices.reset();

    LogDebugText(L"AskTable: opening table file '" + m_fileName + L"'\n");
    std::string bytes;
    if (ReadTableFile(TestsFolderFilePath(m_fileName), bytes)) {
        PromptTableRows rows = PromptTableParser::parse(std::move(bytes));
        for (const std::wstring& line : rows.log)
            LogDebugText(line);
        // Without lines the list stays null, and the branch further down shows the label just as
        // for a file that did not open.
        if (rows.hasLines) {
            state.choices = MakeCounted<SimpleListManager>();
            // The list takes its keys before they are moved into the table below; the other way
            // round it would be built from an emptied vector. Names are read by the same index, so
            // there must be one per key.
            for (std::size_t row = 0; row < rows.keys.size(); ++row)
                state.choices->addRecord(new SimpleList(ZendalDataGuid(rows.keys[row]), rows.names[row]));
            state.table.keys = std::move(rows.keys);
            state.table.numbers = std::move(rows.numbers);
            state.table.texts = std::move(rows.texts);
            state.table.columnNames = std::move(rows.columnNames);
            // Preselects the row with the key "TableChoice1", so done can answer with a key before
            // the operator has picked anything.
            m_choice->fromWideString(kFirstChoice);
        }
    }

    if (state.choices) {
        auto* const button = new ComboButton(ZendalDataGuid(L"ComboBoxId"), 20, height() / 2 - 20, 300, 40,
                                             m_choice, state.choices, ZendalDataGuid(L"cName"));
        // The counted pointer takes hold of the button before anything else uses it. After
        // addChild the child tree keeps it alive, and m_choiceButton is only a borrowed pointer to
        // it.
        const Window owned(button);
        button->applyFilter();
        StyleField(*button);
        addChild(owned);
        m_choiceButton = button;
    } else {
        const Window label(new ZendalLayoutLabel(10, height() / 2 - 60, width() - 20, 80,
                                                 L"ERROR: Could not open file '" + m_fileName + L"'.", true,
                                                 false));
        label->setTextColour(kRed);
        label->setTextStyle(Style(20));
        addChild(label);
    }
    focusFirst();
}

// Characters are accepted without exception because typing filters the choices.
bool FormPromptTable::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    return event.kind() == ZendalLayoutEvent::kCharacter || acceptsPointer(event);
}

void FormPromptTable::answer(const wchar_t* event) {
    PlayButtonPressSound();
    // Compares the text, not the pointer. Only done clears the focus; cancel skips that but still
    // sends the current choice.
    if (std::wstring_view(event) == L"AskDone")
        clearFocusInTree();
    PostAnswer(L"RemovePopups");
    PostAnswer(event, choice());
    CloseOnScreenKeyboard();
}

bool FormPromptTable::handleInput(ZendalLayoutEvent event, int* closeFlag) {
    // Mouse events go to the two buttons. Characters are dealt with here: Enter answers, others go
    // straight to the choice button whatever has the focus, and without a table they are dropped.
    if (event.kind() != ZendalLayoutEvent::kCharacter)
        return handleButtonInput(event, false);
    if (event.character() == 13)
        answer(L"AskDone");
    else if (m_choiceButton)
        m_choiceButton->handleInput(event, closeFlag);
    return false;
}

void FormPromptTable::answerButton(int button) {
    // Whatever is not the left button counts as done.
    answer(button == kLeftButton ? L"AskCancel" : L"AskDone");
}

int FormPromptTable::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                                 std::wstring text3, std::wstring text4, std::wstring text5) {
    return handleKeypadEvent(key, code, std::move(text1), std::move(text2), std::move(text3),
                             std::move(text4), std::move(text5), {});
}

void FormPromptTable::paintContent(DeviceContext dc) {
    paintPanel(dc);
    paintButtons(dc);
    dc->drawTextWrapped(10, 10, width() - 20, height() / 2 - 10, kBlack, m_prompt, Style(32), true);
    paintSeparators(dc);
    finishPanel(dc);
}
