#include "PictureNumbers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace PictureNumbers {
namespace {

namespace fs = std::filesystem;

// How a rule's findings are asked for: as icons, as bitmaps, or as both (a step's picture is a bitmap in
// the step list and an icon on the builder's buttons); kByName takes a constant's name ("...Bitmap...").
enum class Use { kIcon, kBitmap, kBoth, kByName };

// One table or constant of a file: the expression that finds its rows, the group holding the asker (0:
// the file's own name) and the groups holding numbers or the names of integer constants of the file.
struct Rule {
    const char* file;
    const char* pattern;
    Use use;
    int askerGroup;
    std::vector<int> numberGroups;
};

// clang-format off
const std::vector<Rule>& Rules() {
    static const std::vector<Rule> rules = {
        // Widgets of the framework.
        {"src/ui/framework/ZendalLayoutButton.cpp", R"re(constexpr int (k(?:Tile|Bar)Icon) = (\d+);)re", Use::kIcon, 1, {2}},
        {"src/ui/framework/LayoutPrompt.h", R"re((kIconArrow\w+) = (\d+);)re", Use::kIcon, 1, {2}},
        {"src/ui/framework/LayoutLoadCellButton.h", R"re((kIcon\w+) = (\d+);)re", Use::kIcon, 1, {2}},
        // The test view's keyboard and height modes, the keypad.
        {"src/ui/windows/FormTestView.cpp", R"re(constexpr int (kKeyboardImage) = (\d+);)re", Use::kBitmap, 1, {2}},
        {"src/ui/windows/FormTestView.cpp", R"re(\{L"([\w-]+)", (\d+)\})re", Use::kIcon, 1, {2}},
        {"src/ui/windows/FormKeypad.cpp", R"re(\{L"([\w-]+)", \d+, \d+, \d+, (\w+), (?:true|false)\})re", Use::kIcon, 1, {2}},
        // The main screen's toolbars and their popups.
        {"src/ui/desktops/J4VerticalTopToolbar.cpp", R"re(\{L"([\w-]+)", (\d+), )re", Use::kIcon, 1, {2}},
        {"src/ui/desktops/J4VerticalTopToolbar.cpp", R"re(iconButton\(L"([\w-]+)", \w+, \w+, (\d+))re", Use::kIcon, 1, {2}},
        {"src/ui/desktops/J4VerticalTopToolbar.cpp", R"re(\bButton\(L"([\w-]+)", \w+, (\d+), )re", Use::kIcon, 1, {2}},
        {"src/ui/desktops/J4VerticalTopToolbar.cpp", R"re(ZendalDataGuid\(L"([\w-]+)"\)[^;]*?newIcon\((\d+))re", Use::kIcon, 1, {2}},
        {"src/ui/desktops/J4VerticalCenterToolbar.cpp", R"re(constexpr int (k\w+Icon) = (\d+);)re", Use::kIcon, 1, {2}},
        {"src/ui/desktops/J4VerticalBottomToolbar.cpp", R"re((?:IconButton|ViewButton)\(L"([\w-]+)", (\d+))re", Use::kIcon, 1, {2}},
        {"src/ui/desktops/J4VerticalBottomToolbar.cpp", R"re(IconButton\(L"([\w-]+)", \w+ \? (\d+) : (\d+)\))re", Use::kIcon, 1, {2, 3}},
        {"src/ui/desktops/KvTestViewBottomToolbar.cpp", R"re(ToolbarButton\{L"([\w-]+)", (\d+)\})re", Use::kIcon, 1, {2}},
        {"src/ui/desktops/KvTestViewBottomToolbar.cpp", R"re(\badd\(L"([\w-]+)", (\d+)\))re", Use::kIcon, 1, {2}},
        {"src/ui/desktops/FormBottomToolbarSettings.cpp", R"re(iconButton\(L"([\w-]+)", \w+, \w+, (\d+))re", Use::kIcon, 1, {2}},
        {"src/ui/desktops/FormBottomToolbarTestBuilder.cpp", R"re(\{L"([\w-]+)", (\d+)\})re", Use::kIcon, 1, {2}},
        {"src/ui/desktops/FormBottomToolbarTestBuilder.cpp", R"re(\badd\(L"([\w-]+)", (\d+), )re", Use::kIcon, 1, {2}},
        {"src/ui/desktops/FormBottomToolbarTestBuilder.cpp", R"re(\badd\(L"([\w-]+)", \w+\(\) \? (\d+) : (\d+), )re", Use::kIcon, 1, {2, 3}},
        {"src/ui/desktops/PopupToolbarFile.cpp", R"re(\{L"([\w-]+)", (\d+), )re", Use::kIcon, 1, {2}},
        {"src/ui/desktops/PopupToolbarFileWhenProgramming.cpp", R"re(\{L"([\w-]+)", (\d+), )re", Use::kIcon, 1, {2}},
        {"src/ui/desktops/PopupView.cpp", R"re(pair\{L"([\w-]+)", (\d+)\})re", Use::kIcon, 1, {2}},
        {"src/ui/desktops/PopupOutputData.cpp", R"re(\{L"([\w-]+)", (\d+), )re", Use::kIcon, 1, {2}},
        {"src/ui/desktops/LayoutWhereButton.cpp", R"re(constexpr int (kSubstituteIconId) = (\d+);)re", Use::kIcon, 1, {2}},
        // The test builder's popups and a result's definition sections.
        {"src/ui/builder/LayoutTestBuilderPopup.cpp", R"re(\{L"([\w-]+)", (\d+)\})re", Use::kIcon, 1, {2}},
        {"src/ui/builder/CoefficientDefinitionSectionScope.cpp", R"re((m_\w+Icon) = osMain->newIcon\((\d+))re", Use::kIcon, 1, {2}},
        {"src/ui/builder/CoefficientDefinitionSectionWhere.cpp", R"re(\{L"([\w-]+)", (\d+), L"\w+", \d+, )re", Use::kIcon, 1, {2}},
        {"src/ui/builder/CoefficientDefinitionSectionWhere.cpp", R"re(\{L"\w+", \d+, L"([\w-]+)", (\d+), )re", Use::kIcon, 1, {2}},
        // Formula keys.
        {"src/coefficients/FormulaKeypadKeys.cpp", R"re(\{L"([\w-]+)", (\d+)\})re", Use::kIcon, 1, {2}},
        {"src/steps/FlowStepSupport.cpp", R"re(\{L"([\w-]+)", (\d+)\})re", Use::kIcon, 1, {2}},
        // Marks, signs and rows drawn by the lower layers.
        {"src/graphs/base/GraphAnnotationDrawing.cpp", R"re(constexpr int (kLockIcon) = (\d+);)re", Use::kIcon, 1, {2}},
        {"src/graphs/devicecontext/DeviceContextWin32GDIPlus.h", R"re((k(?:Sign|Plain)(?:Icon|Bitmap)) = (\d+);)re", Use::kByName, 1, {2}},
        {"src/os/DeviceContextText.cpp", R"re(constexpr int (k(?:Icon|Bitmap)(?:Sign|Plain)) = (\d+);)re", Use::kByName, 1, {2}},
        {"src/hardware/QuorbitDimensionManager.h", R"re((kRowIconResource) = (\d+);)re", Use::kIcon, 1, {2}},
        // The step list's badges and every step class's pictures.
        {"src/engine/KvTestStepsList.cpp", R"re(constexpr int (kBadgeImage\w*) = (\d+);)re", Use::kBitmap, 1, {2}},
    };
    return rules;
}
// clang-format on

// Step classes: a header answering one picture, or a source with the class's table row (collecting
// and plain pictures).
const std::regex kStepHeaderPicture(R"re(imageId\(\) const override \{ return (\d+); \})re");
const std::regex kStepRowPictures(R"re(\{L"(Kv\w+Step)", L"\w+", (\d+), (\d+), )re");

// A file that holds one of these asks for pictures, or passes a number on (plain text: reading every
// source file with an expression would take the test most of a minute).
const std::vector<std::string> kAsks = {"newIcon(",
                                        "newImageFromResource(",
                                        "iconButton(",
                                        "IconButton(",
                                        "ViewButton(",
                                        "MakePopupButton(",
                                        "AddPopupColumn(",
                                        "makeKey(",
                                        "imageId() const override {",
                                        "Row kRow{"};

bool AsksForPictures(const std::string& text) {
    return std::any_of(kAsks.begin(), kAsks.end(),
                       [&text](const std::string& needle) { return text.find(needle) != std::string::npos; });
}

// In a file that a rule reads, a key followed by a number of three digits is taken for a picture of the
// key unless it is one of these, so that a table or call of a new shape is not passed over.
const std::set<std::string> kNotPictures = {
    "src/ui/desktops/FormBottomToolbarSettings.cpp Done 200", // the button's width
    "src/ui/windows/FormKeypad.cpp Keyboard3 130",            // the keys' places
    "src/ui/windows/FormKeypad.cpp Keyboard6 130",
    "src/ui/windows/FormKeypad.cpp Keyboard9 130",
    "src/ui/windows/FormKeypad.cpp KeyMinusSign 130",
};

// Files that only pass on a number their callers give.
const std::set<std::string> kPassing = {
    "src/os/NimbralOSMain.cpp",
    "src/os/NimbralOSMain.h",
    "src/os/NimbralOSXPMain.cpp",
    "src/os/NimbralOSXPMain.h",
    "src/ui/desktops/ToolbarRow.cpp",
    "src/ui/desktops/ToolbarRow.h",
    "src/ui/desktops/PopupToolbarButtons.cpp",
    "src/ui/desktops/PopupToolbarButtons.h",
    "src/ui/desktops/LayoutFormulaButton.cpp",
    "src/ui/desktops/LayoutFormulaButton.h",
    "src/ui/desktops/FormBottomToolbarDoneQuit.cpp",
    "src/ui/builder/CoefficientDefinitionSectionFormula.cpp",
    "src/steps/FormulaKeyButtons.h",
    "src/steps/PlainMotionStep.cpp",
    "src/steps/PlainMotionStep.h",
    "src/engine/KvTestStep.h",
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Stem(const std::string& file) {
    return fs::path(file).stem().string();
}

// The value of an integer constant of the file (or of its header), -1 when it has none.
int ConstantValue(const std::string& root, const std::string& file, const std::string& name) {
    const std::regex definition("(?:constexpr|const) int " + name + R"re( = (\d+);)re");
    fs::path header = fs::path(file);
    header.replace_extension(".h");
    for (const fs::path& where : {fs::path(file), header}) {
        const std::string text = ReadText(fs::path(root) / where);
        std::smatch match;
        if (std::regex_search(text, match, definition))
            return std::stoi(match[1].str());
    }
    return -1;
}

void Add(Collected& collected, int number, Use use, const std::string& asker, const std::string& file) {
    if (number == 0)
        return; // no picture
    const bool bitmap =
        use == Use::kBitmap || (use == Use::kByName && asker.find("Bitmap") != std::string::npos);
    const bool icon = use == Use::kIcon || use == Use::kBoth || (use == Use::kByName && !bitmap);
    if (icon)
        collected.asked.push_back({number, Kind::kIcon, asker, file});
    if (bitmap || use == Use::kBoth)
        collected.asked.push_back({number, Kind::kBitmap, asker, file});
}

void ReadRule(Collected& collected, const std::string& root, const Rule& rule) {
    const std::string text = ReadText(fs::path(root) / rule.file);
    const std::regex pattern(rule.pattern);
    int found = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator();
         ++it) {
        const std::smatch& match = *it;
        const std::string asker = rule.askerGroup == 0 ? Stem(rule.file) : match[rule.askerGroup].str();
        for (const int group : rule.numberGroups) {
            const std::string value = match[group].str();
            const bool literal =
                std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
            const int number = literal ? std::stoi(value) : ConstantValue(root, rule.file, value);
            if (number < 0) {
                collected.problems.push_back(std::string(rule.file) + ": no integer constant " + value +
                                             " for " + asker);
                continue;
            }
            Add(collected, number, rule.use, asker, rule.file);
            ++found;
        }
    }
    if (found == 0)
        collected.problems.push_back(std::string(rule.file) + ": the rule " + rule.pattern +
                                     " finds nothing");
}

void CheckKeyedNumbers(Collected& collected, const std::string& root, const std::string& file) {
    std::set<std::string> found;
    for (const Asked& asked : collected.asked)
        if (asked.file == file)
            found.insert(asked.asker + " " + std::to_string(asked.number));
    static const std::regex keyed(R"re(L"([\w-]+)",\s*(\d{3})\b)re");
    const std::string text = ReadText(fs::path(root) / file);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), keyed); it != std::sregex_iterator();
         ++it) {
        const std::string pair = (*it)[1].str() + " " + (*it)[2].str();
        if (!found.count(pair) && !kNotPictures.count(file + " " + pair))
            collected.problems.push_back(file + ": " + pair + " looks like a picture that no rule reads");
    }
}

// Every step class's pictures, from the steps folder.
void ReadSteps(Collected& collected, const std::string& root, std::set<std::string>& read) {
    for (const auto& entry : fs::directory_iterator(fs::path(root) / "src/steps")) {
        const std::string file = "src/steps/" + entry.path().filename().string();
        const std::string text = ReadText(entry.path());
        std::smatch match;
        if (std::regex_search(text, match, kStepHeaderPicture)) {
            Add(collected, std::stoi(match[1].str()), Use::kBoth, Stem(file), file);
            read.insert(file);
        }
        for (auto it = std::sregex_iterator(text.begin(), text.end(), kStepRowPictures);
             it != std::sregex_iterator(); ++it) {
            Add(collected, std::stoi((*it)[2].str()), Use::kBoth, (*it)[1].str(), file);
            Add(collected, std::stoi((*it)[3].str()), Use::kBoth, (*it)[1].str(), file);
            read.insert(file);
        }
    }
}

} // namespace

Collected Collect(const std::string& sourceRoot) {
    Collected collected;
    std::set<std::string> read;
    for (const Rule& rule : Rules()) {
        ReadRule(collected, sourceRoot, rule);
        read.insert(rule.file);
    }
    for (const std::string& file : std::set<std::string>(read))
        CheckKeyedNumbers(collected, sourceRoot, file);
    ReadSteps(collected, sourceRoot, read);
    // A file that asks for pictures is read by a rule, through its header or itself, or only passes numbers
    // on.
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(sourceRoot) / "src")) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        const std::string file = fs::relative(entry.path(), sourceRoot).string();
        fs::path header = fs::path(file);
        header.replace_extension(".h");
        if (read.count(file) || read.count(header.string()) || kPassing.count(file))
            continue;
        if (AsksForPictures(ReadText(entry.path())))
            collected.problems.push_back(file + ": asks for pictures that no rule reads");
    }
    return collected;
}

std::string SourceRoot() {
    return VANTREL_SOURCE_ROOT;
}

const char* KindName(Kind kind) {
    return kind == Kind::kIcon ? "icon" : "bitmap";
}

} // namespace PictureNumbers
