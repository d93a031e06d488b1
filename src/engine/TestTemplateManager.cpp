/*
 * Builds the template list from one table and turns a chosen row into a posted command through
 * another. The template number joins the two: each record carries it from the first table, and
 * selectRow passes it to CommandOf to find the command text. No test is built here; the posted
 * message is the whole effect of a choice.
 */
#include "TestTemplateManager.h"

#include "ApplicationMessagePoster.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextManager.h"

namespace {

struct TemplateRow {
    const wchar_t* key;
    const wchar_t* namePhrase;
    std::int32_t templateNumber;
};

// The constructor walks this array from top to bottom, so its order sets the order of the rows.
constexpr TemplateRow kTemplates[] = {
    {L"LoadTest", L"NameLoadTest", 2},
    {L"DistanceTest", L"NameDistanceTest", 3},
    {L"BreakTest", L"NameBreakTest", 4},
    {L"CycleTest", L"NameCycleTest", 7},
    {L"SpringTestCompression", L"NameSpringTestCompression", 6},
    {L"SpringTestExtension", L"NameSpringTestExtension", 1},
};

struct TemplateCommand {
    std::int32_t templateNumber;
    const wchar_t* command;
};

// The extension template's command says tension.
constexpr TemplateCommand kCommands[] = {
    {2, L"LoadTemplate"},  {3, L"DistanceTemplate"},          {4, L"BreakTemplate"},
    {7, L"CycleTemplate"}, {6, L"SpringTemplateCompression"}, {1, L"SpringTemplateTension"},
};

} // namespace

TestTemplateManager::TestTemplateManager() {
    setModuleVersion(3);
    for (const TemplateRow& row : kTemplates) {
        const TestTemplatePtr record(new TestTemplate(
            ZendalDataGuid(row.key), ZendiTextManager::instance().phraseText(ZendalDataGuid(row.namePhrase)),
            row.templateNumber));
        add(record->recordKey(), record);
    }
}

TestTemplateManager::~TestTemplateManager() = default;

TestTemplateManager& TestTemplateManager::instance() {
    if (TestTemplateManager* fake = ZendalInstanceSeam<TestTemplateManager>::override())
        return *fake;
    static TestTemplateManager list;
    return list;
}

// Searches the command table from the start; null tells selectRow to post nothing. A new template
// therefore needs an entry in both tables, or choosing it has no effect.
const wchar_t* TestTemplateManager::CommandOf(std::int32_t templateNumber) {
    for (const TemplateCommand& entry : kCommands)
        if (entry.templateNumber == templateNumber)
            return entry.command;
    return nullptr;
}

std::wstring TestTemplateManager::cellText(int, int row, int) {
    // A row outside the list gives an empty text, so at() is reached with a valid index.
    if (row < 0 || row >= size())
        return {};
    return at(row)->fieldText(L"cName");
}

void TestTemplateManager::selectRow(int, int row, bool) {
    if (row < 0 || row >= size())
        return;
    // Row 5, for example, is the extension template with number 1, which posts
    // "SpringTemplateTension".
    const wchar_t* command = CommandOf(at(row)->templateNumber());
    if (!command)
        return;
    ApplicationMessagePoster::instance().postMessage(
        ZendalDataGuid(command), ApplicationMessagePoster::kApplicationMessage, L"", L"", L"", L"", L"");
}

VANTREL_RECORD_LIST_TEMPLATES(, TestTemplate);
