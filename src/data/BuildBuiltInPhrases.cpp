/*
 * Fills the ZendiTextManager singleton with the phrases compiled into the program. The English
 * list receives a text for each row of both tables, and rows of the main table also get a phrase
 * definition with a common font size and display size. The other languages are registered as lists
 * with only a code and a name. Nothing records that the build has run, so a second call hands the
 * manager new lists and definitions for the same keys.
 */
#include "BuildBuiltInPhrases.h"

#include "ZendiTextManager.h"

namespace {

// These four values go into each definition built from the main table, so a change here affects
// all its phrases at once; the notices do not use them.
constexpr std::int32_t kFontSize = 20;
constexpr std::int32_t kDisplayWidth = 150;
constexpr std::int32_t kDisplayHeight = 30;
constexpr std::int32_t kTranslatable = 1;

// Two keys, StopTestWithFullStream and AtMaxStream, share this text, so that both give the same
// message.
constexpr const wchar_t* kFullStream =
    L"This test has exceeded the data point limit and has stopped. Reduce the "
    L"sampling rate Hz or reduce the test duration.";
constexpr const wchar_t* kCustomHeaderText = L"Print custom text in header";

// Both pointers refer to string literals, which live as long as the program, so the rows own
// nothing and need no cleanup.
struct Language {
    const wchar_t* code;
    const wchar_t* name;
};

// The other eleven, in the order their lists are made.
constexpr Language kOtherLanguages[] = {
    {L"de", L"Deutsch"},      {L"fr", L"Français"},     {L"it", L"Italiano"}, {L"sp", L"Español"},
    {L"pt", L"Português"},    {L"ru", L"Pусский язык"}, {L"zh", L"繁體字"},   {L"zh2", L"簡體字"},
    {L"pl", L"Język Polski"}, {L"cs", L"český jazyk"},  {L"sv", L"Svenska"},
};

} // namespace

// The size is written out and must match the rows: one row too many does not compile, but one too
// few leaves a row of null pointers, from which BuildBuiltInPhrases would construct a
// std::wstring. A key's spelling becomes the phrase's ZendalDataGuid, so altering it makes a
// different phrase. Many coefficients have two rows, a short label and a FullName one, as with SL
// and Solid Length.
const BuiltInPhrase kBuiltInPhrases[72] = {
    {L"AskIsDistance", L"Distance"},
    {L"AskIsTension", L"Tension"},
    {L"AskIsCompression", L"Compression"},
    {L"AskIsSpeed", L"Speed"},
    {L"AskIsTime", L"Time"},
    {L"SpringTemplates", L"Spring"},
    {L"CoefMeasureInitialTension", L"Mit"},
    {L"CoefMeasureInitialTensionFullName", L"Meas Init Tension"},
    {L"CoefOnePoint", L"Onep"},
    {L"CoefOnePointFullName", L"One Point"},
    {L"CoefTwoPoint", L"Twop"},
    {L"CoefTwoPointFullName", L"Two Point"},
    {L"CoefFreeDistance", L"FD"},
    {L"CoefFreeDistanceFullName", L"Free Distance"},
    {L"CoefMeasureDistance", L"Mdist"},
    {L"CoefMeasureDistanceFullName", L"Measure Distance"},
    {L"TbSlopeFit", L"Slope Fit"},
    {L"TbSlopeTangent", L"Slope Tangent"},
    {L"TbSlopeTwoPoint", L"Slope Two Point"},
    {L"TbSinglePeak", L"P/V Number"},
    {L"TbAveragePeaksOrValleys", L"P/V Average"},
    {L"TbCountPeaksOrValleys", L"P/V Count"},
    {L"TbPeakOrValley", L"P/V Number"},
    {L"TbBreakDrop", L"Break Drop"},
    {L"TbBreakRate", L"Break Rate"},
    {L"CoefSeparatedLength", L"Separated Len."},
    {L"CoefSolidLoad", L"Solid Load"},
    {L"CoefSolidLoadFullName", L"Solid Load"},
    {L"LoadCellSerialNumber", L"Load cell serial number"},
    {L"PrinterName", L"Printer name (blank for default)"},
    {L"StopTestWithFullStream", kFullStream},
    {L"AtMaxStream", kFullStream},
    {L"Nominal", L"Nominal"},
    {L"StopTestWithOverloadErrorMsg", L"The maximum allowable load has been reached. If this problem "
                                      L"persists, you should contact your dealer."},
    {L"LineIntersection", L"Dual Slope"},
    {L"TbMessage", L"Prompts"},
    {L"TbOutput", L"Output"},
    {L"TbPushToLoadAtRate", L"Push at Load/Rate"},
    {L"TbPullToLoadAtRate", L"Pull at Load/Rate"},
    {L"DeteteCoef", L"Cancel"},
    {L"TbExport", L"Output"},
    {L"Zodi-SigmaView", L"Stats"},
    {L"AskIsImage", L"Image"},
    {L"CoefSolidLength", L"SL"},
    {L"CoefSolidLengthFullName", L"Solid Length"},
    {L"CoefMeasureSolidLength", L"Msl"},
    {L"CoefMeasureSolidLengthFullName", L"Meas Solid Length"},
    {L"CoefStartPosition", L"Start Position"},
    {L"CoefStartPositionFullName", L"Start Position"},
    {L"TbPullToBreakAtLoadRate", L"Pull to Break at Load/Rate"},
    {L"TbPushToBurstAtLoadRate", L"Push to Burst at Load/Rate"},
    {L"BurstAtRateStepTabName", L"Burst Rate"},
    {L"BurstAtRateStepName", L"Burst Rate"},
    {L"BreakAtRateStepTabName", L"Break Rate"},
    {L"BreakAtRateStepName", L"Break Rate"},
    {L"ReadSettingsFailed", L"Read Settings failed."},
    {L"FormatThickness", L"Display resolution for thickness"},
    {L"ReadSettings", L"Read Settings from File"},
    {L"WriteSettings", L"Write Settings to File"},
    {L"TbXML", L".XML"},
    {L"CoefPassFailCoefficient", L"P/F"},
    {L"CoefPassFailCoefficientFullName", L"Pass / Fail"},
    {L"CoefExtensometerLimitFullName", L"Extensometer Limit"},
    {L"CoefExtensometerLimit", L"Elim"},
    {L"PrintoutCustom5-zodi", kCustomHeaderText},
    {L"PrintoutCustom6-zodi", kCustomHeaderText},
    {L"PrintoutCustom7-zodi", kCustomHeaderText},
    {L"PrintBatch", L"Batch Data"},
    {L"CoefOncePerBatch", L"OncePerBatch"},
    {L"CoefOncePerBatchFullName", L"Once Per Batch"},
    {L"CoefBatchPrint", L"Batch Print"},
    {L"CoefBatchPrintFullName", L"Batch Print"},
};

// Kept apart from the main table because these rows get an English text but no phrase definition.
// The written size must match the rows here as well.
const BuiltInPhrase kBuiltInNotices[1] = {
    {L"PhraseFileNotRead", L"The program's phrase file is missing or damaged, so some texts cannot "
                           L"be shown. Reinstall the program to restore it:"},
};

void BuildBuiltInPhrases() {
    ZendiTextManager& manager = ZendiTextManager::instance();
    const SmartCountedPtr<ZendiTextLanguagePhraseList> english(
        new ZendiTextLanguagePhraseList(L"en", L"English"));
    // The list is handed over while still empty; `english` keeps pointing to the same object, and
    // the loops below fill it through that pointer.
    manager.addLanguageList(english);
    for (const BuiltInPhrase& row : kBuiltInPhrases) {
        // One key serves both the definition and the English phrase, which is what ties the text
        // to its display settings.
        const ZendalDataGuid key(std::wstring(row.key));
        const SmartCountedPtr<ZendiTextPhraseDefinition> definition(
            new ZendiTextPhraseDefinition(key, kFontSize, kDisplayWidth, kDisplayHeight, kTranslatable));
        definition->setTexts(L"", L"", L"");
        manager.addDefinition(definition);
        english->addPhrase(
            SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, std::wstring(row.englishText), L"")));
    }
    for (const BuiltInPhrase& row : kBuiltInNotices)
        english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(
            new ZendiTextPhrase(ZendalDataGuid(std::wstring(row.key)), std::wstring(row.englishText), L"")));
    // These lists get no phrases here, so the built-in texts exist in English only at this point.
    for (const Language& language : kOtherLanguages)
        manager.addLanguageList(SmartCountedPtr<ZendiTextLanguagePhraseList>(
            new ZendiTextLanguagePhraseList(language.code, language.name)));
}
