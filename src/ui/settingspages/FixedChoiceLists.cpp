/*
 * Supplies the choice lists that are known by a fixed id, from constant phrases or from printers,
 * load cells, input lines and the unit settings. Catalogue() describes each id by a Source and its
 * phrase keys; list() finds that entry, fills a new SimpleListManager as the Source demands, and
 * keeps it in m_slots unless it is made per call. KeepingOf() decides from the Source alone
 * whether a later request may get the kept list again. A new id needs a row in Catalogue(), and a
 * new Source also needs a case in list() and a look at KeepingOf().
 */
#include "FixedChoiceLists.h"

#include "CupsPrinterSpooler.h"
#include "DisplayFormatManager.h"
#include "InputLineSettingsManager.h"
#include "KvTest.h"
#include "LoadCellCatalogue.h"
#include "LoadsManager.h"
#include "OsLoginOption.h"
#include "QuorbitChannelManager.h"
#include "ZendalInstanceSeam.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Selects the branch of list() that fills the list and, through KeepingOf(), how long the result
// is kept.
enum class Source {
    kPhrases,
    kAskTypes,
    kInputOrOutputLines,
    kInputLines,
    kOutputLines,
    // The values from here to kLoadCellWithAny take nothing from the catalogue row, so their
    // entries are left empty.
    kPrinters,
    kLoadCells,
    kLoadCellWithAny,
    kChannelTypes,
    kChannelInterpolations,
    kUnits,
    // Unlike kUnits, this ignores the unit system and offers all its entries, so its other stays
    // empty.
    kUnitsAlways,
};

struct FixedList {
    const wchar_t* id;
    Source source;
    // The phrase keys in order; for a unit list its imperial units.
    std::vector<const wchar_t*> entries;
    // For a unit list its metric units; for a channel list its long variant.
    std::vector<const wchar_t*> other = {};
};

// The ids and phrase keys are matched as text elsewhere in this code, as "Distin" is in
// UseImperialUnitChoices(), so they must keep their exact spelling. The order of entries is the
// order of records in the finished list.
const std::vector<FixedList>& Catalogue() {
    // Built on the first call and never changed afterwards, so the pointers that Find() returns
    // stay valid.
    static const std::vector<FixedList> lists = {
        {L"ListTrueFalseFormula", Source::kPhrases, {L"ListTrue", L"ListFalse", L"ListFormula"}},
        {L"ListIdOutputTriggers", Source::kPhrases, {L"TriggerAlways", L"TriggerTolFail", L"TriggerTestFail"}},
        {L"ListIdNegativeLoad", Source::kPhrases, {L"Tension", L"Compression"}},
        {L"ListIdCycleMethod", Source::kPhrases, {L"CountChoice", L"CycleChoice"}},
        {L"ListIdCycleLimit", Source::kPhrases, {L"LoadChoice", L"DistanceChoice"}},
        {L"ListIdExportRaw", Source::kPhrases, {L"No", L"ExportOverwrite", L"ExportAutoNumber"}},
        {L"ListIdPrintResults", Source::kPhrases, {L"No", L"PrintGraph", L"PrintData", L"PrintBoth"}},
        {L"ListIdExportResults", Source::kPhrases, {L"No", L"ExportAppend", L"ExportOverwrite", L"ExportAutoNumber"}},
        {L"ListIdExportSomething", Source::kPhrases, {L"ExportSomethingResults", L"ExportSomethingArchive"}},
        {L"ListDatumChoice", Source::kPhrases, {L"Datum0", L"Datum1", L"DatumE"}},
        {L"ListAskType", Source::kAskTypes,
         {L"AskIsNumeric", L"AskIsAlphanumeric", L"AskIsInteger", L"AskIsDistance", L"AskIsTension",
          L"AskIsCompression", L"AskIsSpeed", L"AskIsTime", L"AskIsYesNo", L"AskIsYesCancel",
          L"AskIsYesNoCancel", L"AskIsImage"}},
        {L"ListMaterialShape", Source::kPhrases,
         {L"ShapeRectangle", L"ShapeCylindrical", L"ShapeRoundTubular", L"ShapeIrregular"}},
        {L"ListExtensometerWithAny", Source::kPhrases, {L"ExtensometerNo", L"ExtensometerAny", L"ExtensometerExact"}},
        {L"ListIdExportImageTypes", Source::kPhrases,
         {L"ExportImageFileTypeBitmap", L"ExportImageFileTypeJpeg", L"ExportImageFileTypePng"}},
        {L"ListIdHomeScreen", Source::kPhrases, {L"PartView", L"DataView"}},
        {L"ListIdDesktopOrExtra", Source::kPhrases, {L"No", L"ExtraToolbar", L"Desktop"}},
        {L"ListIdExtra", Source::kPhrases, {L"No", L"ExtraToolbar"}},
        {L"ListIOWakeup", Source::kPhrases, {L"IOWakeupLow", L"IOWakeupHigh"}},
        {L"ListIOInput", Source::kPhrases, {L"IOUnused", L"IOInput", L"IOOutput"}},
        {L"ListIdDateMode", Source::kPhrases, {L"DateEuropean", L"DateEnglish"}},
        {L"ListIdCartPolar", Source::kPhrases, {L"CPCart", L"CPPolar"}},
        {L"ListIdHeightMode", Source::kPhrases, {L"HeightModeButton", L"DistanceModeButton"}},
        {L"ListIdSystemOfUnits", Source::kPhrases, {L"EnglishImperialUnits", L"MetricSIUnits"}},
        {L"ListIdNotation", Source::kPhrases, {L"NotationNone", L"NotationEngineering"}},
        {L"ListIdDMSDD", Source::kPhrases, {L"AngleFormatDD", L"AngleFormatDMS"}},
        {L"ListAutoName", Source::kPhrases, {L"ExportAppend", L"ExportOverwrite", L"ExportAutoNumber"}},
        {L"ListDOM", Source::kPhrases, {L"DOMDelete", L"DOMMark"}},
        {L"ListIdRaisedFlat", Source::kPhrases, {L"ThemeFlat", L"ThemeRaised"}},
        {L"ListIdRecentTests", Source::kPhrases, {L"RecentsByName", L"RecentsByDate"}},
        {L"IdPosNegPulse", Source::kPhrases, {L"PosPulse", L"NegPulse"}},
        {L"FF26557B-8383-4E66-B422-656FFDD7EAEB", Source::kPhrases, {L"No", L"Yes"}},
        {L"ListIdFov", Source::kPhrases, {L"No", L"SquareFov"}},
        {L"ListPresetDirection", Source::kPhrases, {L"DirectionUp", L"DirectionDown"}},
        {L"ListAFC", Source::kPhrases, {L"AFCOff", L"AFCTriggered", L"AFCLatched", L"AFCFreeRun"}},
        {L"ListIdSquarenessPlane", Source::kPhrases, {L"SquarenessXY", L"SquarenessYZ", L"SquarenessZX"}},
        {L"ListIdShapeCalType", Source::kPhrases,
         {L"MagsShapeCalNone-zodi", L"MagsShapeCalRound-zodi", L"MagsShapeCalSquare-zodi"}},
        {L"ListIdTolPlacesKeep", Source::kPhrases, {L"TolPlacesDataKeep-zodi", L"TolPlacesDataClear-zodi"}},
        {L"ListIdInchMM", Source::kPhrases, {L"Distin", L"Distmm"}},
        {L"ListIdTime", Source::kPhrases, {L"Minutes", L"Seconds"}},
        {L"ListIdOffsetSkewAxis", Source::kPhrases, {L"OfsSkewX-zodi", L"OfsSkewY-zodi"}},
        {L"ListIdUIOverlayVideo", Source::kPhrases, {L"OverlayNo", L"Annotations", L"Everything"}},
        {L"ListIdDesktopTopBottom", Source::kPhrases,
         {L"DesktopDVNo", L"DesktopAboveMainWindow", L"DesktopBelowMainWindow"}},
        {L"ListIdInputOrOutputLines", Source::kInputOrOutputLines, {}},
        {L"ListIdInputLines", Source::kInputLines, {}},
        {L"ListIdOutputLines", Source::kOutputLines, {}},
        {L"ListPrinterNames", Source::kPrinters, {}},
        {L"ListLoadCell", Source::kLoadCells, {}},
        {L"ListLoadCellWithAny", Source::kLoadCellWithAny, {}},
        {L"5DDECF81-028A-404F-961E-20912F5A8151", Source::kChannelTypes,
         {L"ChannelTTL", L"ChannelAnalog"},
         {L"ChannelTTL", L"ChannelAnalog", L"AxType11ua", L"AxType1vpp", L"AxType05vpp", L"AxType2vpp",
          L"AxType4vpp", L"AxType4vppLED", L"AxTypeTTLdif", L"AxTypeTTLsingle", L"AxTypeTTLaltinput"}},
        {L"EED5EBC4-52AA-477E-8D80-D79749F67F5D", Source::kChannelInterpolations,
         {L"ChannelInterpolation1x", L"ChannelInterpolation5x", L"ChannelInterpolation10x", L"AxInt16x"},
         {L"ChannelInterpolation1x", L"ChannelInterpolation5x", L"ChannelInterpolation10x", L"AxInt16x",
          L"AxInt20x", L"ChannelInterpolation25x", L"ChannelInterpolation50x", L"ChannelInterpolation100x"}},
        {L"ListIdDistance", Source::kUnits, {L"Distin"}, {L"Distmm", L"Distcm"}},
        {L"ListIdLoad", Source::kUnits, {L"LoadOZF", L"LoadLBF"}, {L"LoadN", L"LoadGF", L"LoadKGF"}},
        {L"ListIdWeight", Source::kUnits, {L"WeightLB", L"WeightOZ"}, {L"WeightKG", L"WeightG"}},
        {L"ListIdMass", Source::kUnits, {L"MassLB", L"MassOZ"}, {L"MassKG", L"MassG", L"MassML"}},
        {L"ListIdStress", Source::kUnits,
         {L"StressPSI"},
         {L"StressMPa", L"StressGPa", L"StressNScm", L"StressKgSmm", L"StressKgScm"}},
        {L"ListIdStrain", Source::kUnitsAlways, {L"StrainNoUnits", L"StrainPercent"}},
        {L"ListIdWork", Source::kUnits, {L"WorkInchLb"}, {L"WorkJoule", L"WorkKJoule", L"WorkMilliJoule"}},
        {L"ListIdRate", Source::kUnitsAlways, {L"RateMinutes", L"RateSeconds"}},
        {L"ListIdArea", Source::kUnits, {L"AreaInch", L"AreaFt"}, {L"AreaMM", L"AreaCM", L"AreaM", L"AreaFt"}},
    };
    return lists;
}

// Searches the rows in order by the text of the id; null means the id is not one of the fixed
// lists, which both describe() and list() pass on to their callers.
const FixedList* Find(const ZendalDataGuid& id) {
    const std::vector<FixedList>& lists = Catalogue();
    const auto found = std::find_if(lists.begin(), lists.end(),
                                    [&id](const FixedList& list) { return id.text() == list.id; });
    return found == lists.end() ? nullptr : &*found;
}

// A kBuiltOnce list stays as it was at the first request. Line lists are filled anew at each
// request because they read the current input line settings, and unit lists because kUnits depends
// on the current format. A new Source falls under default and is built once, so one that follows
// changing settings needs its own case.
FixedChoiceLists::Keeping KeepingOf(Source source) {
    switch (source) {
    case Source::kInputOrOutputLines:
    case Source::kInputLines:
    case Source::kOutputLines:
        return FixedChoiceLists::Keeping::kRebuilt;
    case Source::kUnits:
    case Source::kUnitsAlways:
        return FixedChoiceLists::Keeping::kPerCall;
    default:
        return FixedChoiceLists::Keeping::kBuiltOnce;
    }
}

// The vector holds std::wstring so that std::find compares the characters; with bare pointers it
// would compare addresses. An id outside the vector gets 200.
int InitialWidthOf(const wchar_t* id) {
    static const std::vector<std::wstring> narrow = {
        L"ListIdUIOverlayVideo", L"FF26557B-8383-4E66-B422-656FFDD7EAEB", L"ListIdDesktopTopBottom",
        L"5DDECF81-028A-404F-961E-20912F5A8151", L"EED5EBC4-52AA-477E-8D80-D79749F67F5D"};
    return std::find(narrow.begin(), narrow.end(), id) != narrow.end() ? 100 : 200;
}

void AddPhrases(SimpleListManager& list, const std::vector<const wchar_t*>& keys) {
    for (const wchar_t* const key : keys)
        list.addRecord(new SimpleList(ZendalDataGuid(key)));
}

void AddNamed(SimpleListManager& list, const std::wstring& key, const std::wstring& name) {
    list.addRecord(new SimpleList(ZendalDataGuid(key), name));
}

// Puts a "choose one" record first, then the lines from 3 to 10 that suit the source, each under
// the key "InputLine" plus its number. A line of any type other than IOInput or IOOutput appears
// in none of the three lists.
void AddInputLines(SimpleListManager& list, Source source) {
    list.addRecord(new SimpleList(ZendalDataGuid(L"InputLineChooseOne")));
    for (int line = 3; line <= 10; ++line) {
        const InputLineSettingsManager::RecordPtr lines =
            InputLineSettingsManager::instance().firstRecord("InputLineSettings");
        const std::wstring nameKey = L"InputLine" + std::to_wstring(line);
        const std::wstring type = lines->fieldText(L"IOType" + std::to_wstring(line));
        const std::wstring name = lines->fieldText(nameKey);
        const bool input = type == L"IOInput";
        const bool output = type == L"IOOutput";
        const bool passes = source == Source::kInputLines    ? input
                            : source == Source::kOutputLines ? output
                                                             : (input || output) && !name.empty();
        if (passes)
            AddNamed(list, nameKey, name);
    }
}

// The table key serves as both key and name, one record for each row of the load cell catalogue in
// row order.
void AddLoadCells(SimpleListManager& list) {
    for (int row = 0; row < LoadCellCatalogSource::kRowCount; ++row) {
        const std::wstring key = LoadCellTableKey(row).text();
        AddNamed(list, key, key);
    }
}

void AddLoadCellWithAny(SimpleListManager& list) {
    list.addRecord(new SimpleList(ZendalDataGuid(L"LoadCellAny")));
    // An empty text means there is no current load cell to offer, and the list then holds
    // "LoadCellAny" alone.
    const std::wstring current = LoadsManager::instance().currentLoadCell().text();
    if (!current.empty())
        AddNamed(list, current, current);
}

} // namespace

FixedChoiceLists::FixedChoiceLists() : FixedChoiceLists(Sources{}) {}

// Fills in whatever the caller left null, so list() and printers() can use all three sources
// without a check. A spooler passed in is not owned and has to live as long as this object.
FixedChoiceLists::FixedChoiceLists(Sources sources) : m_sources(sources) {
    if (!m_sources.spooler) {
        // m_sources.spooler is only a bare pointer, so m_ownSpooler must hold the object for as
        // long as printers() may use it.
        m_ownSpooler = std::make_unique<CupsPrinterSpooler>();
        m_sources.spooler = m_ownSpooler.get();
    }
    if (!m_sources.encoderTypesInUse)
        m_sources.encoderTypesInUse = ChannelEncoderTypesInUse;
    if (!m_sources.encoderInterpolationsInUse)
        m_sources.encoderInterpolationsInUse = ChannelEncoderInterpolationsInUse;
}

FixedChoiceLists::~FixedChoiceLists() = default;

FixedChoiceLists& FixedChoiceLists::instance() {
    // Asked at each call, so an override also takes effect after the static instance has been
    // made.
    if (FixedChoiceLists* const fake = ZendalInstanceSeam<FixedChoiceLists>::override())
        return *fake;
    static FixedChoiceLists lists;
    return lists;
}

// Gives the ids in catalogue order, without building a list.
std::vector<std::wstring> FixedChoiceLists::ids() {
    std::vector<std::wstring> all;
    for (const FixedList& list : Catalogue())
        all.emplace_back(list.id);
    return all;
}

// Answers from the catalogue row alone: no list is built, and neither the printers nor the
// settings are asked. An unknown id gives nullopt.
std::optional<FixedChoiceLists::Description> FixedChoiceLists::describe(const ZendalDataGuid& id) {
    const FixedList* const list = Find(id);
    if (!list)
        return std::nullopt;
    return Description{KeepingOf(list->source), InitialWidthOf(list->id)};
}

// Gives a null pointer for an unknown id. Otherwise the steps are: choose the variant, look for a
// kept list, build a new one, and keep it if the rule allows.
FixedChoiceLists::ListPtr FixedChoiceLists::list(const ZendalDataGuid& id) {
    const FixedList* const fixed = Find(id);
    if (!fixed)
        return ListPtr();
    const Keeping keeping = KeepingOf(fixed->source);
    // Only the two channel lists have a long variant, and the question is put again at each
    // request, before the kept lists are searched.
    bool longVariant = false;
    if (fixed->source == Source::kChannelTypes)
        longVariant = m_sources.encoderTypesInUse();
    else if (fixed->source == Source::kChannelInterpolations)
        longVariant = m_sources.encoderInterpolationsInUse();
    // The long variant gets its own slot, the id with "+" added, so both variants can be kept side
    // by side. Without the suffix, a change in the encoder setting would go on returning the list
    // that was built first.
    const std::wstring slot = std::wstring(fixed->id) + (longVariant ? L"+" : L"");
    // Only a kBuiltOnce list is taken from its slot; for the others the code goes on and builds a
    // new one.
    if (keeping == Keeping::kBuiltOnce) {
        const auto kept = m_slots.find(slot);
        if (kept != m_slots.end())
            return kept->second;
    }

    ListPtr made(new SimpleListManager);
    switch (fixed->source) {
    case Source::kPhrases:
    case Source::kUnitsAlways:
        AddPhrases(*made, fixed->entries);
        break;
    case Source::kAskTypes:
        AddPhrases(*made, fixed->entries);
        // The signature type is added at the end, after the twelve catalogue entries, and only
        // with a login option above 0.
        if (OsLoginOption() > 0)
            made->addRecord(new SimpleList(ZendalDataGuid(L"AskIsDigitalSignature")));
        break;
    case Source::kInputOrOutputLines:
    case Source::kInputLines:
    case Source::kOutputLines:
        AddInputLines(*made, fixed->source);
        break;
    case Source::kPrinters:
        // Replaces the empty list made above, since printers() creates its own.
        made = printers();
        break;
    case Source::kLoadCells:
        AddLoadCells(*made);
        break;
    case Source::kLoadCellWithAny:
        AddLoadCellWithAny(*made);
        break;
    case Source::kChannelTypes:
    case Source::kChannelInterpolations:
        AddPhrases(*made, longVariant ? fixed->other : fixed->entries);
        break;
    case Source::kUnits:
        // For "ListIdLoad" this gives LoadOZF and LoadLBF in imperial units, else LoadN, LoadGF
        // and LoadKGF.
        AddPhrases(*made, UseImperialUnitChoices() ? fixed->entries : fixed->other);
        break;
    }
    // A kRebuilt list takes the place of the previous one in its slot, while a kPerCall list is
    // held by the caller alone.
    if (keeping != Keeping::kPerCall)
        m_slots[slot] = made;
    return made;
}

// A print service that cannot be asked gives no entry at all, not even "NoPrinter".
FixedChoiceLists::ListPtr FixedChoiceLists::printers() {
    ListPtr made(new SimpleListManager);
    std::vector<std::wstring> names;
    if (!m_sources.spooler->listPrinters(names))
        return made;
    // Added only after the query has succeeded, so "NoPrinter" comes first even when the service
    // knows no printers, and the list then has this one record.
    AddNamed(*made, L"NoPrinter", L"");
    for (const std::wstring& name : names)
        AddNamed(*made, name, name);
    return made;
}

// Reads the current notation at each call, so a unit list follows a change of format at its next
// request. Any text other than the imperial one, an empty one included, counts as metric.
bool UseImperialUnitChoices() {
    const DisplayFormatManager::RecordPtr format = DisplayFormatManager::instance().currentNotation();
    // With gKvTestPtr set, the distance unit alone decides: "Distin" selects the imperial choices
    // for load, mass and the other kUnits lists too, whatever SystemOfUnits says.
    if (gKvTestPtr)
        return format->fieldText(L"DistanceFlag") == L"Distin";
    return format->fieldText(L"SystemOfUnits") == L"EnglishImperialUnits";
}
