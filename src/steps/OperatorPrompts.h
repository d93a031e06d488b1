#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <vector>

// The table a table prompt read from its file: the row keys ("TableChoice1", "TableChoice2", ...), per
// row its value cells as numbers and as texts (empty where the cell was numeric), and the names of the
// value columns.
struct PromptTable {
    std::vector<std::wstring> keys;
    std::vector<std::vector<double>> numbers;
    std::vector<std::vector<std::wstring>> texts;
    std::vector<std::wstring> columnNames;

    // The row whose key is exactly the text; -1 for none.
    std::int32_t indexOf(const std::wstring& key) const;
};

// One field of the ask popups: what it shows, its editor's field kind and length, and the events its
// buttons post (done or yes first, then no and cancel as the kind has them).
struct AskPromptField {
    std::wstring prompt;
    std::wstring second;
    std::wstring initial;
    std::int32_t fieldKind = 0;
    std::int32_t flag = 1;
    std::int32_t maxLength = 40;
    std::vector<std::wstring> events;
};

// The popups of the main screen that the operator steps open while a test waits for an answer. The
// answers come back through the main screen's event handler to the current step's acceptAnswer; the
// steps never wait here. The main screen installs its popups at start-up; until then nothing is shown
// and the test waits until it is stopped. Closing the top popup is the desktop's (TestDesktopServices).
// GUI thread only.
class OperatorPrompts {
public:
    OperatorPrompts() = default;
    OperatorPrompts(const OperatorPrompts&) = delete;
    OperatorPrompts& operator=(const OperatorPrompts&) = delete;
    virtual ~OperatorPrompts();

    virtual void showAskPromptOneField(const AskPromptField& /*field*/) {}
    // The signature popup: the operator signs with a user name and password; it answers with the
    // signer only.
    virtual void showAskLogin(const AskPromptField& /*field*/) {}
    virtual void showAskYesNo(const AskPromptField& /*field*/) {}
    virtual void showAskYesNoCancel(const AskPromptField& /*field*/) {}
    // The table popup reads the bare file name in the tests folder and keeps the table until the next
    // table prompt.
    virtual void showAskTablePrompt(const std::wstring& /*prompt*/, const std::wstring& /*fileName*/) {}
    // The table the last table prompt read; empty before the first.
    virtual const PromptTable& askTable() const;
    virtual void showAskImagePrompt(const std::wstring& /*prompt*/) {}
    // The multi-field prompt over SamplePromptFields, which it edits in place.
    virtual void showSamplePrompt(const std::wstring& /*titlePhrase*/, const std::vector<std::wstring>& /*labels*/,
                                  const std::vector<std::int32_t>& /*textTypes*/,
                                  const std::vector<std::wstring>& /*commandKeys*/) {}

    // The installed popups (a test double first, ZendalInstanceSeam), else the ones that show nothing.
    static OperatorPrompts& current();
    // Null goes back to the built-in ones. They must outlive their use.
    static void install(OperatorPrompts* prompts,
                        std::source_location where = std::source_location::current());
};
