// Writes the delivered English phrase file "en.xml" and the phrase definitions "TextDefinitions.xml"
// from the reviewed source list (resources/lang/en.tsv), with the program's own file writers, so the
// files are byte for byte what the translation editor would save.
//
//   MakeLanguageFiles SOURCE.tsv OUTPUT_FOLDER

#include "BuildBuiltInPhrases.h"
#include "NimbralOSDataServices.h"
#include "NimbralOSMain.h"
#include "NimbralOSXPFileForWriting.h"
#include "OSMainAccess.h"
#include "WideTextFormat.h"
#include "ZendiTextConversion.h"
#include "ZendiTextLanguageFiles.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextPhraseDefinition.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// One checked line of the source, with members in column order. ReadSource lets through only
// numbers of zero or more, and 0 or 1 for translatable.
struct SourceRow {
    std::wstring key;
    std::int32_t fontSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t translatable = 0;
    std::wstring text;
};

// Files are the real ones; nothing else of the operating-system layer is needed here.
class FilesOnlyOSMain : public NimbralOSMain {
public:
    // Path and flags are passed on unchanged, so the code that asks for a file still decides about
    // enciphering and appending.
    SmartCountedPtr<NimbralOSFileForWriting> newFileForWriting(const std::wstring& path, bool encipher,
                                                               bool append) override {
        return SmartCountedPtr<NimbralOSFileForWriting>(
            new NimbralOSXPFileForWriting(path, encipher, append));
    }
};

// Empty fields are kept, so the count is always one more than the number of tabs: "a", tab, tab,
// "b" gives three fields with an empty one in the middle. The caller relies on this to check the
// number of columns.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

// "\n", "\t" and "\\" stand for a line break, a tab and a backslash; any other backslash is an error.
bool Unescape(const std::string& field, std::string& text) {
    text.clear();
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            text += field[i];
            continue;
        }
        // Steps onto the character after the backslash; a backslash that ends the field has none
        // and is refused. On failure text holds only the part decoded so far.
        if (++i == field.size())
            return false;
        switch (field[i]) {
        case 'n':
            // A line break is stored as CR and LF, not as LF alone.
            text += "\r\n";
            break;
        case 't':
            text += '\t';
            break;
        case '\\':
            text += '\\';
            break;
        default:
            return false;
        }
    }
    return true;
}

bool IsBuiltInKey(const std::wstring& key) {
    for (const BuiltInPhrase& phrase : kBuiltInPhrases)
        if (key == phrase.key)
            return true;
    return false;
}

// The rows of the source, or a message naming the first line that is wrong.
bool ReadSource(const char* path, std::vector<SourceRow>& rows, std::string& error) {
    // Binary mode hands over line ends as they are stored; the CR of a CR LF pair is removed
    // below, so both kinds of line end read alike.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::string(path) + ": cannot be read";
        return false;
    }
    std::string line;
    int lineNumber = 0;
    // Takes lineNumber by reference, so the message names the line being read at the time of the
    // call. It returns false so that a check can report and leave in one statement.
    const auto fail = [&](const std::string& why) {
        error = std::string(path) + ":" + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in the file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> fields = SplitTabs(line);
        if (fields.size() != 6)
            return fail("six tab-separated fields expected, found " + std::to_string(fields.size()));
        SourceRow row;
        row.key = Vantrel::Text::FromUtf8(fields[0]);
        if (row.key.empty() || row.key.find_first_of(L" <>&") != std::wstring::npos)
            return fail("the key \"" + fields[0] + "\" is empty or holds a blank or markup");
        // The order of these pointers must follow columns two to five. Index i reads fields[1 +
        // i], while the message counts from one: a bad width has i = 1, is read from fields[2] and
        // is reported as field 3.
        std::int32_t* const numbers[] = {&row.fontSize, &row.width, &row.height, &row.translatable};
        for (int i = 0; i < 4; ++i)
            if (!ScanWideInt32(Vantrel::Text::FromUtf8(fields[1 + i]), *numbers[i]) || *numbers[i] < 0)
                return fail("field " + std::to_string(i + 2) + " of " + fields[0] + " is not a number");
        // Negative numbers were refused in the loop above, so only the upper bound is left to
        // test.
        if (row.translatable > 1)
            return fail("translatable is 0 or 1 for " + fields[0]);
        std::string text;
        if (!Unescape(fields[5], text))
            return fail("a backslash in the text of " + fields[0] + " stands before no n, t or \\");
        // Decoding comes before the blank check, so a text that starts with an escaped tab or line
        // break is refused as well.
        row.text = Vantrel::Text::FromUtf8(text);
        // The phrase reader drops blanks at the start of a text, so such a text would not read back.
        if (row.text.empty() || row.text.find_first_of(L" \t\r\n") == 0)
            return fail("the text of " + fields[0] + " is empty or starts with a blank");
        if (IsBuiltInKey(row.key))
            return fail(fields[0] + " is a built-in phrase; the program gives its text and definition");
        // Comparing with the previous key alone is enough: strictly rising keys rule out
        // duplicates too. The order is that of the character codes, so "Zeta" comes before
        // "alpha".
        if (!rows.empty() && !(rows.back().key < row.key))
            return fail(fields[0] + " is not after " + Vantrel::Text::ToUtf8(rows.back().key) +
                        " (keys sorted, each once)");
        rows.push_back(std::move(row));
    }
    // A source with only comments or blank lines also ends here, as a success without rows.
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOURCE.tsv OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    std::vector<SourceRow> rows;
    std::string error;
    // The whole source is checked before anything is written, so a bad line leaves existing output
    // files untouched.
    if (!ReadSource(argv[1], rows, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Installed by address, so the object has to outlive every use made through it. As a local of
    // main it still exists during both saves.
    NimbralOSDataServices services;
    ZendalOSServices::install(&services);
    OSMainAccess::Scoped files(SmartCountedPtr<NimbralOSMain>(new FilesOnlyOSMain));

    ZendiTextLanguagePhraseList english(L"en", L"English");
    std::vector<SmartCountedPtr<ZendiTextPhraseDefinition>> definitions;
    // Phrases and definitions are built from the same rows in one pass, so each key gets both its
    // text and its definition.
    for (const SourceRow& row : rows) {
        english.addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(row.key, row.text, L"")));
        definitions.emplace_back(
            new ZendiTextPhraseDefinition(row.key, row.fontSize, row.width, row.height, row.translatable));
    }
    const std::wstring folder = Vantrel::Text::FromUtf8(argv[2]);
    // The phrase file goes first; if the definitions then cannot be written, the new en.xml stays
    // in the folder and the exit code is 1.
    if (!SaveLanguageFile(folder + L"/en.xml", english, &english)) {
        std::fprintf(stderr, "%s/en.xml could not be written\n", argv[2]);
        return 1;
    }
    if (!SaveTextDefinitions(folder + L"/TextDefinitions.xml", definitions)) {
        std::fprintf(stderr, "%s/TextDefinitions.xml could not be written\n", argv[2]);
        return 1;
    }
    ZendalOSServices::install(nullptr);
    return 0;
}
