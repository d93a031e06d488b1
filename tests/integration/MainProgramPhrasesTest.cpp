// The delivered English phrase files (bin/lang beside the program): every key the code can ask for has a
// text and a definition there, and the file reads and writes back to the same bytes.

#include "../os/FileTestOSMain.h"
#include "AccessList.h"
#include "AccessRights.h"
#include "AverageSuperCoefficient.h"
#include "BreakSuperCoefficient.h"
#include "BuildBuiltInPhrases.h"
#include "CalibrationGrid.h"
#include "CreateCoefficientByClassName.h"
#include "DeltaSuperCoefficient.h"
#include "FormLanguages.h"
#include "KvTestStep.h"
#include "MinMaxSuperCoefficient.h"
#include "NimbralOSXPDeviceContext.h"
#include "NimbralOSXPTextStyle.h"
#include "PeakValleySuperCoefficient.h"
#include "QuorbitFormAbout.h"
#include "QuorbitFormula.h"
#include "QuorbitFormulaSolveError.h"
#include "QuorbitFormulaTokenFunctionTol.h"
#include "StepMakers.h"
#include "VisualToolClassMakers.h"
#include "ZendalInstanceSeam.h"
#include "ZendalSecurityUser.h"
#include "ZendiTextConversion.h"
#include "ZendiTextLanguageFiles.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextMisses.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ---- The source read as calls and function definitions, to follow the wrappers that take a key ----

// A call: the callee's name (without its qualification), its arguments' texts, and whether it is made
// on an object ("x.name(", "p->name(").
struct SourceCall {
    std::string name;
    std::vector<std::string> arguments;
    std::size_t at;
    bool onObject;
};

// A function defined with a body: its name, the names of its text parameters (empty for a parameter of
// any other type) and where its body lies.
struct SourceFunction {
    std::string name;
    std::vector<std::string> parameters;
    std::size_t bodyBegin;
    std::size_t bodyEnd;
};

struct SourceFile {
    std::vector<SourceCall> calls; // in the order they begin
    std::vector<SourceFunction> functions;
};

bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The position just past the literal that begins at `at` (a quote, or R before a raw one).
std::size_t SkipLiteral(const std::string& text, std::size_t at) {
    if (text[at] == 'R') {
        const std::size_t open = text.find('(', at + 2);
        if (open == std::string::npos)
            return text.size();
        const std::string close = ")" + text.substr(at + 2, open - at - 2) + "\"";
        const std::size_t end = text.find(close, open);
        return end == std::string::npos ? text.size() : end + close.size();
    }
    const char quote = text[at];
    std::size_t i = at + 1;
    while (i < text.size() && text[i] != quote)
        i += text[i] == '\\' ? 2 : 1;
    return std::min(i + 1, text.size());
}

bool StartsRawLiteral(const std::string& text, std::size_t i) {
    return text[i] == 'R' && i + 1 < text.size() && text[i + 1] == '"' && (i == 0 || !IsIdentifierChar(text[i - 1]) ||
                                                                         text[i - 1] == 'L' || text[i - 1] == '8');
}

// The text with every comment turned into blanks; literals stay as they are.
std::string WithoutComments(std::string text) {
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '"' || text[i] == '\'' || StartsRawLiteral(text, i)) {
            i = SkipLiteral(text, i);
        } else if (text.compare(i, 2, "//") == 0) {
            const std::size_t end = std::min(text.find('\n', i), text.size());
            std::fill(text.begin() + static_cast<std::ptrdiff_t>(i), text.begin() + static_cast<std::ptrdiff_t>(end), ' ');
            i = end;
        } else if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = std::min(text.find("*/", i + 2) + 2, text.size());
            std::fill(text.begin() + static_cast<std::ptrdiff_t>(i), text.begin() + static_cast<std::ptrdiff_t>(end), ' ');
            i = end;
        } else {
            ++i;
        }
    }
    return text;
}

// The position just past the bracket group that opens at `at`; literals and inner groups are skipped.
std::size_t SkipGroup(const std::string& text, std::size_t at, std::vector<std::string>* arguments = nullptr) {
    int depth = 0;
    std::size_t argumentStart = at + 1;
    for (std::size_t i = at; i < text.size();) {
        const char c = text[i];
        if (c == '"' || c == '\'' || StartsRawLiteral(text, i)) {
            i = SkipLiteral(text, i);
            continue;
        }
        if (c == '(' || c == '{' || c == '[') {
            ++depth;
        } else if (c == ')' || c == '}' || c == ']') {
            if (--depth == 0) {
                if (arguments && i > argumentStart)
                    arguments->push_back(text.substr(argumentStart, i - argumentStart));
                return i + 1;
            }
        } else if (c == ',' && depth == 1 && arguments) {
            arguments->push_back(text.substr(argumentStart, i - argumentStart));
            argumentStart = i + 1;
        }
        ++i;
    }
    return text.size();
}

std::size_t SkipBlanks(const std::string& text, std::size_t i) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    return i;
}

// The name a parameter declares: its last identifier before a default.
std::string ParameterName(std::string parameter) {
    parameter = parameter.substr(0, parameter.find('='));
    std::size_t end = parameter.size();
    while (end > 0 && !IsIdentifierChar(parameter[end - 1]))
        --end;
    std::size_t begin = end;
    while (begin > 0 && IsIdentifierChar(parameter[begin - 1]))
        --begin;
    return parameter.substr(begin, end - begin);
}

// Where a definition's body opens after its parameter list ends at `at`, past qualifiers and a
// constructor's initialisers; npos for a call or a declaration.
std::size_t BodyOpening(const std::string& text, std::size_t at) {
    std::size_t i = SkipBlanks(text, at);
    for (const char* qualifier : {"const", "override", "noexcept", "final"})
        if (text.compare(i, std::strlen(qualifier), qualifier) == 0 &&
            !IsIdentifierChar(text[i + std::strlen(qualifier)]))
            i = SkipBlanks(text, i + std::strlen(qualifier));
    if (i < text.size() && text[i] == ':' && text[i + 1] != ':') {
        // Each initialiser is a name and a bracket group, separated by commas.
        i = SkipBlanks(text, i + 1);
        while (i < text.size()) {
            while (i < text.size() && (IsIdentifierChar(text[i]) || text[i] == ':' || text[i] == '<' ||
                                       text[i] == '>'))
                ++i;
            i = SkipBlanks(text, i);
            if (i >= text.size() || (text[i] != '(' && text[i] != '{'))
                return std::string::npos;
            i = SkipBlanks(text, SkipGroup(text, i));
            if (i < text.size() && text[i] == ',') {
                i = SkipBlanks(text, i + 1);
                continue;
            }
            break;
        }
    }
    return i < text.size() && text[i] == '{' ? i : std::string::npos;
}

SourceFile ReadSourceFile(const std::string& raw) {
    static const std::set<std::string> kNotFunctions{"if", "for", "while", "switch", "catch", "return", "sizeof",
                                                     "decltype", "alignof", "static_assert", "defined"};
    const std::string text = WithoutComments(raw);
    SourceFile file;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"' || c == '\'' || StartsRawLiteral(text, i)) {
            i = SkipLiteral(text, i);
            continue;
        }
        if (!IsIdentifierChar(c) || std::isdigit(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsIdentifierChar(text[end]))
            ++end;
        const std::string name = text.substr(i, end - i);
        const std::size_t open = SkipBlanks(text, end);
        i = end;
        if (open >= text.size() || text[open] != '(' || kNotFunctions.count(name))
            continue;
        const std::size_t before = i - name.size();
        const bool onObject = (before >= 1 && text[before - 1] == '.') ||
                              (before >= 2 && text.compare(before - 2, 2, "->") == 0);
        SourceCall call{name, {}, open, onObject};
        const std::size_t close = SkipGroup(text, open, &call.arguments);
        if (const std::size_t body = BodyOpening(text, close); body != std::string::npos) {
            SourceFunction function{name, {}, body, SkipGroup(text, body)};
            for (const std::string& parameter : call.arguments) {
                const bool isText = parameter.find("wchar_t") != std::string::npos ||
                                    parameter.find("wstring") != std::string::npos ||
                                    parameter.find("ZendalDataGuid") != std::string::npos;
                function.parameters.push_back(isText ? ParameterName(parameter) : std::string());
            }
            file.functions.push_back(std::move(function));
        }
        file.calls.push_back(std::move(call));
    }
    return file;
}

// The argument without the blanks around it and without a ZendalDataGuid(...) around it.
std::string BareArgument(std::string argument) {
    const auto trim = [](std::string& text) {
        const std::size_t begin = text.find_first_not_of(" \t\r\n");
        const std::size_t end = text.find_last_not_of(" \t\r\n");
        text = begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
    };
    trim(argument);
    if (argument.starts_with("ZendalDataGuid(") && argument.ends_with(")")) {
        argument = argument.substr(15, argument.size() - 16);
        trim(argument);
    }
    return argument;
}

// Callee names and the argument positions that hold a phrase key.
using KeyTakers = std::map<std::string, std::set<std::size_t>>;

// The lookups whose first argument the patterns above take as a key, also when called on an object.
const std::set<std::string>& KeyLookups() {
    static const std::set<std::string> lookups{
        "Phrase",          "PhraseText",         "phraseText", "PhraseDisplayWidth", "PhraseDisplayHeight",
        "PostError",       "PostPermanentError", "postPermanentError", "setMessage", "AskYesNo",
        "ZendalLayoutButton"};
    return lookups;
}

// The call is to a key taker: a wrapper found in the source only when not called on an object, whose
// method of the same name may be another.
bool CallsKeyTaker(const KeyTakers& takers, const SourceCall& call) {
    return takers.count(call.name) && (!call.onObject || KeyLookups().count(call.name));
}

// The parameters of the function that it hands on as the key of a lookup or of a key taker. A parameter
// it first asks about (whether the phrase exists) is a text that may stand for itself, not a key.
std::set<std::size_t> HandedOnKeys(const SourceFile& file, const SourceFunction& function, const KeyTakers& takers) {
    std::set<std::string> askedWhetherThere;
    std::set<std::size_t> handedOn;
    const auto first = std::lower_bound(file.calls.begin(), file.calls.end(), function.bodyBegin,
                                        [](const SourceCall& call, std::size_t at) { return call.at < at; });
    for (auto call = first; call != file.calls.end() && call->at < function.bodyEnd; ++call) {
        if (call->name == "hasPhrase" || call->name == "hasDefaultPhrase" || call->name == "phraseDefinition")
            for (const std::string& argument : call->arguments)
                askedWhetherThere.insert(BareArgument(argument));
        if (!CallsKeyTaker(takers, *call))
            continue;
        for (const std::size_t position : takers.at(call->name)) {
            if (position >= call->arguments.size())
                continue;
            const std::string passed = BareArgument(call->arguments[position]);
            for (std::size_t p = 0; p < function.parameters.size(); ++p)
                if (!passed.empty() && passed == function.parameters[p])
                    handedOn.insert(p);
        }
    }
    std::erase_if(handedOn, [&](std::size_t p) { return askedWhetherThere.count(function.parameters[p]) > 0; });
    return handedOn;
}

// The functions that hand a parameter on as a key, to any depth. A name is a key taker at a position only
// when every function of that name long enough hands it on there: a method such as find of one class says
// nothing about the finds of others.
KeyTakers FollowKeyWrappers(const std::vector<SourceFile>& files) {
    KeyTakers takers;
    for (const std::string& lookup : KeyLookups())
        takers[lookup] = {0};
    for (;;) {
        // Per name: each definition's parameter count and the positions it hands on.
        std::map<std::string, std::vector<std::pair<std::size_t, std::set<std::size_t>>>> definitions;
        for (const SourceFile& file : files)
            for (const SourceFunction& function : file.functions)
                definitions[function.name].emplace_back(function.parameters.size(),
                                                        HandedOnKeys(file, function, takers));
        KeyTakers next;
        for (const std::string& lookup : KeyLookups())
            next[lookup] = {0};
        for (const auto& [name, defined] : definitions) {
            if (KeyLookups().count(name))
                continue;
            for (const auto& [count, handed] : defined)
                for (const std::size_t position : handed)
                    if (std::all_of(defined.begin(), defined.end(), [position](const auto& other) {
                            return other.first <= position || other.second.count(position) > 0;
                        }))
                        next[name].insert(position);
        }
        if (next == takers)
            return takers;
        takers = std::move(next);
    }
}

// The literal keys given to the key takers.
void CollectKeysOfWrappers(const std::vector<SourceFile>& files, std::set<std::wstring>& keys) {
    static const std::regex kLiteral(R"re(^L"([^"]+)"$)re");
    const KeyTakers takers = FollowKeyWrappers(files);
    for (const SourceFile& file : files)
        for (const SourceCall& call : file.calls) {
            if (!CallsKeyTaker(takers, call))
                continue;
            for (const std::size_t position : takers.at(call.name)) {
                std::smatch literal;
                if (position < call.arguments.size()) {
                    const std::string argument = BareArgument(call.arguments[position]);
                    if (std::regex_match(argument, literal, kLiteral))
                        keys.insert(Vantrel::Text::FromUtf8(literal[1].str()));
                }
            }
        }
}

// The literal keys of the source: looked up by name, drawn as phrases, shown as errors and messages, made
// records and record fields (their labels), prompts of the page strip, buttons captioned by their id, the
// full names of the stored result classes, and table rows of a key and its picture (toolbar buttons,
// colour entries).
std::set<std::wstring> KeysInSource() {
    static const std::regex kPatterns[] = {
        std::regex(
            R"re((?:Phrase|PhraseText|phraseText|PhraseDisplayWidth|PhraseDisplayHeight)\(\s*(?:ZendalDataGuid\()?L"([^"]+)")re"),
        std::regex(R"re(addField\(\s*L"([^"]+)")re"),
        std::regex(R"re(setPrompt\(\s*L"([^"]+)")re"),
        std::regex(R"re(addRecord\(new \w+\(L"([^"]+)")re"),
        std::regex(R"re(drawPhrase\w*\([^;]*ZendalDataGuid\(L"([^"]+)"\))re"),
        std::regex(R"re((?:PostError|[Pp]ostPermanentError|setMessage|AskYesNo)\(\s*L"([^"]+)")re"),
        std::regex(R"re([Pp]ost\w*\(\s*L"YesNo",\s*L"([^"]+)")re"),
        std::regex(R"re(ZendalLayoutButton\(\s*ZendalDataGuid\(L"([^"]+)")re"),
        std::regex(R"re(^\s*L"Kv\w+",\s*L"(\w+FullName)"\s*\})re"),
    };
    // Field tables of the settings records: a key, its default text and its kind.
    static const std::regex kFieldTableRow(R"re(^\s*L"([A-Za-z][\w-]*)",\s*L"[^"]*",\s*\d+\s*\})re");
    // Toolbar and colour tables of the screens: a key and its picture number or first colour part.
    static const std::regex kScreenTableRow(R"re(^\s*L"([A-Za-z][\w-]*)",\s*\d{3}\b)re");
    std::set<std::wstring> keys;
    std::vector<SourceFile> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(VANTREL_SOURCE_DIR "/src")) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h")
            continue;
        const std::string path = entry.path().string();
        {
            std::ifstream whole(entry.path());
            files.push_back(ReadSourceFile(std::string(std::istreambuf_iterator<char>(whole), {})));
        }
        const bool screens = path.find("/src/ui/") != std::string::npos;
        const bool settings = path.find("/src/settings/") != std::string::npos ||
                              path.find("/src/hardware/") != std::string::npos ||
                              path.ends_with("Settings.cpp");
        std::ifstream in(entry.path());
        // One statement or table row at a time (a call may be broken over lines; a row starts after its
        // brace), and only those that hold a wide literal: the patterns stay quick.
        std::string piece;
        for (char c; in.get(c);) {
            if (c == '\n')
                c = ' ';
            piece += c;
            if (c != ';' && c != '}' && c != '{')
                continue;
            if (piece.find("L\"") != std::string::npos) {
                const auto collect = [&](const std::regex& pattern) {
                    for (std::sregex_iterator match(piece.begin(), piece.end(), pattern), end; match != end;
                         ++match)
                        keys.insert(Vantrel::Text::FromUtf8((*match)[1].str()));
                };
                for (const std::regex& pattern : kPatterns)
                    collect(pattern);
                if (screens)
                    collect(kScreenTableRow);
                if (settings)
                    collect(kFieldTableRow);
            }
            piece.clear();
        }
    }
    CollectKeysOfWrappers(files, keys);
    return keys;
}

// The keys that the step kinds and the stored result classes look up as they are made and named, as
// misses of a manager that holds no phrase at all.
std::set<std::wstring> KeysOfStepsAndResults() {
    ZendiTextManager empty;
    const ZendalInstanceSeam<ZendiTextManager>::Scoped use(&empty);
    ForgetMissedPhrases();
    InstallStepMakers();
    InstallCurveAnalysisMakers();
    InstallVisualToolClassMakers();
    const auto name = [&empty](const KvCoefficientPtr& coefficient) {
        if (coefficient) {
            coefficient->label();
            coefficient->fullName();
            // The caption of its peak-number field in the definition view.
            empty.phraseText(ZendalDataGuid(coefficient->indexConstraintLabel()));
        }
    };
    for (const std::wstring& type : StepTypeNames()) {
        const KvTestStepPtr step = CreateStepByTypeName(type);
        if (!step)
            continue;
        step->tabName();
        step->stepName();
        // The phrase the engine shows when the step fails.
        empty.phraseText(step->errorPhraseKey());
        // The values its card in the steps list shows; an ask step's type may also be a browsed table's.
        for (std::int32_t n = 0; n < 2; ++n)
            if (step->keyCoefficient(n))
                step->keyValueText(n);
        if (const KvCoefficientPtr askType = step->findCoefficient(ZendalDataGuid(L"CoefAskType"))) {
            askType->setValueText(L"AskIsTable");
            for (std::int32_t n = 0; n < 2; ++n)
                if (step->keyCoefficient(n))
                    step->keyValueText(n);
        }
        for (const KvCoefficientPtr& coefficient : step->inputCoefficients())
            name(coefficient);
        for (const KvCoefficientPtr& coefficient : step->outputCoefficients())
            name(coefficient);
    }
    for (const CoefficientFactoryRow& row : CoefficientFactoryRows())
        name(CreateCoefficientByClassName(row.className));
    // Every kind formula text is read into, as the formula box shows it.
    QuorbitFormula formula;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    EXPECT_TRUE(formula.setText(L"ABS(1)+COS(1)-SIN(1)*TAN(1)/DIV(1,1)^LN(1) AND LOG10(1) OR MOD(1,1) XOR "
                                L"POW(1,1)=ROUND(1)>=SQR(1)>SQRT(1)!=PI<1",
                                error, nullptr))
        << "at " << (error ? error->position() : -1);
    for (std::int32_t i = 0; i < formula.tokenCount(); ++i)
        formula.getToken(i)->text();
    QuorbitFormulaTokenFunctionTol().text();
    // Both access texts of a right, as its row on the users page shows them.
    ZendalSecurityUser user;
    user.addField(L"MotionSettings", kAccessNone, 0);
    AccessList& rights = AccessList::shared();
    rights.loadFromUser(user);
    rights.cellText(2, 0, 0);
    rights.cellClicked(2, 0, 0);
    rights.cellText(2, 0, 0);
    const std::vector<std::wstring> asked = MissedPhraseKeys();
    ForgetMissedPhrases();
    return {asked.begin(), asked.end()};
}

// The program's phrases as its start-up reads them from the folder beside this program.
class MainProgramPhrasesTest : public FileServicesTest {
protected:
    void SetUp() override {
        FileServicesTest::SetUp();
        BuildBuiltInPhrases();
        ASSERT_TRUE(LoadTextDefinitions())
            << Vantrel::Text::ToUtf8(LanguageFolderPath(L"TextDefinitions.xml"));
        LoadLanguageFiles(L"en");
    }

    ZendiTextManager m_texts;
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_use{&m_texts};
};

TEST_F(MainProgramPhrasesTest, EveryKeyTheCodeAsksForHasATextAndADefinition) {
    std::set<std::wstring> asked = KeysInSource();
    EXPECT_GT(asked.size(), 100u) << "the source was not found at " VANTREL_SOURCE_DIR;
    const std::set<std::wstring> named = KeysOfStepsAndResults();
    asked.insert(named.begin(), named.end());

    std::string withoutText;
    std::string withoutDefinition;
    for (const std::wstring& key : asked) {
        if (!m_texts.hasDefaultPhrase(key) || m_texts.phraseText(key) == ZendiTextManager::kTextNotFound)
            withoutText += " " + Vantrel::Text::ToUtf8(key);
        if (!m_texts.phraseDefinition(key))
            withoutDefinition += " " + Vantrel::Text::ToUtf8(key);
    }
    EXPECT_EQ(withoutText, "") << "keys without an English text";
    EXPECT_EQ(withoutDefinition, "") << "keys without a definition";

    // Texts that no key found here asks for: the screens may still ask for them (the whole-program
    // tests check those), so they are only listed.
    std::string unasked;
    for (const std::wstring& key : m_texts.languageList(L"en")->keys())
        if (!asked.count(key))
            unasked += " " + Vantrel::Text::ToUtf8(key);
    if (!unasked.empty())
        std::printf("texts no literal key or table asks for:%s\n", unasked.c_str());
}

TEST_F(MainProgramPhrasesTest, TheDefinitionsReadAndWrittenAgainGiveTheSameBytes) {
    // The built-in phrases' definitions come first; the file's follow in its order.
    const auto& definitions = m_texts.definitions();
    ASSERT_GT(definitions.size(), std::size(kBuiltInPhrases));
    const std::wstring copy = dataPath("TextDefinitions.xml");
    ASSERT_TRUE(
        SaveTextDefinitions(copy, {definitions.begin() + std::size(kBuiltInPhrases), definitions.end()}));
    EXPECT_TRUE(ReadWholeFile(Vantrel::Text::ToUtf8(copy)) ==
                ReadWholeFile(Vantrel::Text::ToUtf8(LanguageFolderPath(L"TextDefinitions.xml"))));
}

TEST_F(MainProgramPhrasesTest, TheEnglishFileReadAndWrittenAgainGivesTheSameBytes) {
    const std::wstring delivered = LanguageFolderPath(L"en.xml");
    const SmartCountedPtr<ZendiTextLanguagePhraseList> list(
        new ZendiTextLanguagePhraseList(L"en", L"English"));
    ASSERT_TRUE(ReadLanguageFile(
        SmartCountedPtr<NimbralOSFileForReading>(new NimbralOSXPFileForReading(delivered, false, false)),
        list));
    EXPECT_GT(list->keys().size(), 100u);
    const std::wstring copy = dataPath("en.xml");
    ASSERT_TRUE(SaveLanguageFile(copy, *list, list.get()));
    const std::string original = ReadWholeFile(Vantrel::Text::ToUtf8(delivered));
    EXPECT_EQ(original.substr(0, 2), "\xFF\xFE");
    EXPECT_TRUE(ReadWholeFile(Vantrel::Text::ToUtf8(copy)) == original);
}

TEST_F(MainProgramPhrasesTest, BuiltInPhrasesKeepTheirTextsAndOtherLanguagesFallBackToEnglish) {
    for (const BuiltInPhrase& phrase : kBuiltInPhrases)
        EXPECT_EQ(m_texts.phraseText(std::wstring(phrase.key)), phrase.englishText);
    m_texts.setCurrentLanguage(L"de");
    EXPECT_EQ(m_texts.phraseText(L"Channels"), m_texts.defaultPhraseText(L"Channels"));
    EXPECT_NE(m_texts.phraseText(L"Channels"), ZendiTextManager::kTextNotFound);
    EXPECT_GT(PhraseDisplayWidth(L"Channels"), 0);
}

// A format's delivered text takes every argument the code gives it.
TEST_F(MainProgramPhrasesTest, TheAboutPagesVersionLineNamesTheVersionAndTheReleaseDate) {
    const std::wstring line = QuorbitFormAbout::versionLine(m_texts.phraseText(L"AboutVersion"));
    EXPECT_NE(line.find(QuorbitFormAbout::kVersion), std::wstring::npos) << Vantrel::Text::ToUtf8(line);
    EXPECT_NE(line.find(QuorbitFormAbout::kReleaseDate), std::wstring::npos) << Vantrel::Text::ToUtf8(line);
}

// Each label of the load-cell and extensometer calibration grids reads on one line of its box's width, in
// the grid's text style.
TEST_F(MainProgramPhrasesTest, TheCalibrationGridsLabelsFitTheirBoxes) {
    std::vector<std::wstring> keys = {
        L"CalibrationExtension", L"CalibrationTension",     L"NominalCalibration", L"ObservedCalibration",
        L"ZeroCalibration",      L"CalibrationCompression", L"LastCalDate"};
    for (int row = 1; row <= 10; ++row)
        for (const wchar_t* kind : {L"TensionCalibration", L"CompressionCalibration"})
            keys.push_back(kind + std::to_wstring(row));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 16, 16);
    {
        const SmartCountedPtr<NimbralOSXPDeviceContext> dc(new NimbralOSXPDeviceContext(surface));
        const SmartCountedPtr<NimbralOSTextStyle> style(
            new NimbralOSXPTextStyle(L"Segoe UI Semibold", 20, 0));
        const int box = EditBoxWidthForChars(CalibrationGrid::kMaxChars, 20);
        for (const std::wstring& key : keys) {
            const std::wstring text = m_texts.phraseText(key);
            EXPECT_LE(dc->textWidth(style, text, static_cast<int>(text.size())), box)
                << Vantrel::Text::ToUtf8(key) << ": " << Vantrel::Text::ToUtf8(text);
        }
    }
    cairo_surface_destroy(surface);
}

// Each language's button on the languages page draws its name with glyphs of an installed font.
TEST_F(MainProgramPhrasesTest, EveryLanguagesNameHasItsGlyphs) {
    const NimbralOSXPTextStyle style(L"Segoe UI Semibold", 20, 0);
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    for (const wchar_t* language : FormLanguages::kLanguages) {
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_font_description(layout, style.fontDescription());
        const std::string name = Vantrel::Text::ToUtf8(m_texts.phraseText(language));
        pango_layout_set_text(layout, name.c_str(), -1);
        EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout), 0)
            << name << " (tools/install-deps installs the fonts)";
        g_object_unref(layout);
    }
    g_object_unref(context);
}

// The program's language folder moved into the test's data folder.
class MovedLanguageFolder : public NimbralOSDataServices {
public:
    std::wstring languageFolderPath(const std::wstring& fileName) override {
        return m_folder + L"/" + fileName;
    }
    std::wstring m_folder;
};

TEST_F(MainProgramPhrasesTest, AGermanTextSavedByTheTranslatorShowsAtTheNextStartBesideTheDeliveredEnglish) {
    std::filesystem::create_directories(dataDir() + "/lang");
    std::filesystem::copy_file(Vantrel::Text::ToUtf8(LanguageFolderPath(L"en.xml")),
                               dataDir() + "/lang/en.xml");
    MovedLanguageFolder moved;
    moved.m_folder = dataPath("lang");
    ZendalOSServices::install(&moved);
    // Saved as the translation editor saves the German list, a built-in key translated too.
    ZendiTextLanguagePhraseList german(L"de", L"Deutsch");
    for (const auto& [key, text] :
         {std::pair<const wchar_t*, const wchar_t*>{L"Channels", L"Kanäle"}, {L"TbXML", L"XML-Datei"}})
        german.addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, text, L"")));
    ASSERT_TRUE(SaveLanguageFile(LanguageFolderPath(L"de.xml"), german, m_texts.languageList(L"en").get()));

    // The next start reads the folder as the program's start-up does.
    ZendiTextManager next;
    const ZendalInstanceSeam<ZendiTextManager>::Scoped use(&next);
    BuildBuiltInPhrases();
    for (const wchar_t* code : {L"en", L"de"})
        LoadLanguageFiles(code);
    next.setCurrentLanguage(L"de");
    EXPECT_EQ(next.phraseText(L"Channels"), L"Kanäle");
    EXPECT_EQ(next.phraseText(L"TbXML"), L"XML-Datei");
    EXPECT_EQ(next.phraseText(L"Setup"), m_texts.phraseText(L"Setup"))
        << "an untranslated key shows in English";
    next.setCurrentLanguage(L"en");
    EXPECT_EQ(next.phraseText(L"TbXML"), L".XML");
    ZendalOSServices::install(&m_services);
}

} // namespace

// A new result's default label, made of the delivered phrases, reads as words within the label editor's
// 16 characters, for every curve a tool looks at and every quantity it reports.
TEST_F(MainProgramPhrasesTest, DefaultResultLabelsAreWordsWithinTheLabelsLength) {
    const auto check = [](const KvCoefficient& result, const char* kind, std::int32_t axis, std::int32_t type) {
        const std::wstring label = result.label();
        const std::string shown = Vantrel::Text::ToUtf8(label);
        SCOPED_TRACE(std::string(kind) + " on curve " + std::to_string(axis) + " as " + std::to_string(type) +
                     ": \"" + shown + "\"");
        EXPECT_FALSE(label.empty());
        EXPECT_LE(Vantrel::Text::Utf16Length(label), 16u);
        EXPECT_EQ(shown.find(Vantrel::Text::ToUtf8(ZendiTextManager::kTextNotFound)), std::string::npos);
        // Words of letters, one blank between them.
        EXPECT_TRUE(std::regex_match(shown, std::regex("[A-Za-z]+( [A-Za-z]+)*")));
    };
    for (const std::int32_t axis : {1, 2, 3, 4, 5})
        for (const std::int32_t type : {1, 2, 3, 4, 5}) {
            check(PeakSuperCoefficient(axis, type, L"NumberedAlgorithm"), "peak", axis, type);
            check(ValleySuperCoefficient(axis, type, L"NumberedAlgorithm"), "valley", axis, type);
            check(BreakSuperCoefficient(axis, type, L"BreakDropAlgorithm"), "break", axis, type);
            check(BreakSuperCoefficient(axis, type, L"BreakRateAlgorithm"), "break rate", axis, type);
            check(MinMaxSuperCoefficient(axis, type, true, L"TbMinMax"), "minimum", axis, type);
            check(MinMaxSuperCoefficient(axis, type, false, L"TbMinMax"), "maximum", axis, type);
            check(AverageSuperCoefficient(axis, type, L"TbMinMaxAvg"), "average", axis, type);
            check(EnvelopeSuperCoefficient(axis, type, L"TbEnvelope"), "envelope", axis, type);
            check(DeltaSuperCoefficient(axis, type, L"TbDelta"), "delta", axis, type);
        }
    EXPECT_EQ(PeakSuperCoefficient(1, 1, L"NumberedAlgorithm").label(), L"Peak Load");
    EXPECT_EQ(PeakSuperCoefficient(1, 2, L"NumberedAlgorithm").label(), L"Distance at Peak");
    EXPECT_EQ(BreakSuperCoefficient(1, 1, L"BreakDropAlgorithm").label(), L"Break Load");
    EXPECT_EQ(BreakSuperCoefficient(1, 3, L"BreakDropAlgorithm").label(), L"Time at Break");
}
