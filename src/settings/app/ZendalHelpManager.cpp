/*
 * Fills the catalogue with the built-in help topics. A table describes the seven feature
 * procedures, which one loop turns into ZendalHelp records; the general topic on measuring
 * features is put together by hand after it. Both ways hand the finished procedure to addTopics,
 * which stores it and makes a concept and a quick-reference topic under the same help id. Items
 * are numbered as they are added, so the order of the add calls fixes the layout of a topic.
 */
#include "ZendalHelpManager.h"

#include <initializer_list>

namespace {

// These three must match the strings compared in ZendalHelp::topicKey. A differing spelling would
// get no suffix, and its topic would be keyed by the bare help id.
constexpr const wchar_t* kConcept = L"HelpTypeConcept";
constexpr const wchar_t* kProcedure = L"HelpTypeProcedure";
constexpr const wchar_t* kQuickReference = L"HelpTypeQuickReference";

// The opening step shared by the feature procedures; the constructor adds it, so the step lists in
// the table must not repeat it.
constexpr const wchar_t* kSelectProbe = L"Select a Video Probe from the probe toolbar.";

// The procedure of measuring one kind of feature.
struct FeatureProcedure {
    // The bare id without a suffix; topicKey derives the three topic keys from it. The links of
    // the general topic name the same ids.
    const wchar_t* helpId;
    // Heads the concept and quick-reference topics as well as the procedure, so it should not
    // speak of steps.
    const wchar_t* title;
    const wchar_t* definition;
    const wchar_t* heading;
    // An initializer_list only refers to its array. The steps stay valid because brace
    // initialisation ties their arrays to the lifetime of the static table; a FeatureProcedure
    // copied from a temporary would be left with dangling steps.
    std::initializer_list<const wchar_t*> steps; // after selecting the probe
};

// The texts are shown as written, their slips included.
const FeatureProcedure kFeatureProcedures[] = {
    {L"HelpIdMeasurePoint",
     L"Measuring Points",
     L"Points are calculated from one or more probed points. If more than one probed point is used, then the "
     L"resulting point is an average of all probed points.",
     L"To measure a point:",
     {L"Press the measure point button located in the toolbar at the bottom of the application.",
      L"Probe the desired point(s) on the point being measured.",
      L"Press Done to complete the point measurement."}},
    {L"HelpIdMeasureLine",
     L"Measuring Lines",
     L"Lines are calculated from two or more probed points.",
     L"To measure a line:",
     {L"Press the measure line button located in the toolbar at the bottom of the application.",
      L"Probe the desired points on the line being measured.",
      L"Press Done to complete the line measurement."}},
    {L"HelpIdMeasureCircle",
     L"Measuring Circles",
     L"Circles are calculated from three or more probed points.",
     L"To measure a circle:",
     {L"Press the measure circle button located in the toolbar at the bottom of the application.",
      L"Probe the desired points on the circle being measured.",
      L"Press Done to complete the circle measurement."}},
    {L"HelpIdMeasureArc",
     L"Measuring Arcs",
     L"Arcs are calculated from three or more probed points.",
     L"To measure an arc:",
     {L"Press the measure circle button located in the toolbar at the bottom of the application.",
      L"Press the measure arc button located in the circle measurement toolbar.",
      L"Probe the desired points on the arc being measured.",
      L"Press Done to complete the arc measurement."}},
    {L"HelpIdMeasureDistance",
     L"Measuring Distances",
     L"Distances arc calculated from two probed points.",
     L"To measure a distance:",
     {L"Press the measure distance button located in the toolbar at the bottom of the application.",
      L"Probe the two points on the distance being measured.",
      L"Press Done to complete the distance measurement."}},
    {L"HelpIdMeasureSlot",
     L"Measuring Slots",
     L"Slots are calculated from six or more probed points. When probing a slot, probed points should be "
     L"taken "
     L"on both sides of the slot as well as both slot-ends (which can  be arcs or straight sided).",
     L"To measure an slot:",
     {L"Press the measure slot button located in the toolbar at the bottom of the application.",
      L"Probe the desired points on the slot being measured.",
      L"Press Done to complete the slot measurement."}},
    {L"HelpIdMeasureAngle",
     L"Measuring Angles",
     L"Angles are calculated by measuring the two leg lines of the angle. Each leg should have 2 or more "
     L"probed "
     L"points.",
     L"To measure an angle:",
     {L"Press the measure angle button located in the toolbar at the bottom of the application.",
      L"Probe the desired points on the first leg of the angle being measured.",
      L"Press Done to finish the measurement of the first leg.",
      L"Probe the desired points on the second leg of the angle being measured.",
      L"Press Done to complete the angle measurement."}},
};

// The blanks in "The\u00A0selected", "a\u00A0probe" and "tool\u00A0is" are no-break spaces.
constexpr const wchar_t* kFeaturesIntroduction =
    L"Features are measured by either explicitly requesting the desired feature type, or by allowing the "
    L"software to determine the most likely intended feature result based on the points probed. "
    L"The\u00A0selected probe will determine which of these two measurement methods can be used.";
// Goes below the list of links, while kFeaturesIntroduction goes above it.
constexpr const wchar_t* kFeaturesExplicit =
    L"When explicitly measuring a feature, the feature is selected from the measure toolbar, a\u00A0probe "
    L"tool\u00A0is chosen, and the points are probed on the feature to be measured. After pressing Done, the "
    L"feature measurement is completed and the feature is placed is the feature list.";

} // namespace

ZendalHelpManager::ZendalHelpManager() {
    for (const FeatureProcedure& feature : kFeatureProcedures) {
        // Held by a counted pointer from the start, so the record has an owner while its items are
        // added, before the catalogue knows it.
        const RecordPtr procedure(new ZendalHelp(feature.helpId, kProcedure));
        procedure->addTitle(feature.title);
        procedure->addText(feature.definition);
        procedure->addHeading(feature.heading);
        // Must come straight after the heading to be the first step. For points, the title,
        // definition and heading take "cCoefId1" to "cCoefId3", this takes "cCoefId4", and the
        // three steps of the table take 5 to 7.
        procedure->addEntry(kSelectProbe);
        for (const wchar_t* const step : feature.steps)
            procedure->addEntry(step);
        // Called once the procedure is complete; the same help id must be passed here as above, or
        // its companion topics would belong to another id.
        addTopics(feature.helpId, feature.title, procedure);
    }

    // Named once because the record and the addTopics call below must use the same id and title.
    const wchar_t* const featuresId = L"HelpIdMeasureFeatures";
    const wchar_t* const featuresTitle = L"Measuring Features";
    const RecordPtr features(new ZendalHelp(featuresId, kProcedure));
    features->addTitle(featuresTitle);
    features->addText(kFeaturesIntroduction);
    // Given without an extension, since the page appends ".bmp" to the value.
    features->addPicture(L"MeasuringFeatures");
    features->addHeading(L"Supported Features");
    // Each link carries a bare help id in angle brackets before its text. The ids repeat those of
    // kFeatureProcedures, so a renamed or added feature must be changed in both places.
    for (const wchar_t* const link : {L"<HelpIdMeasurePoint>Points</>", L"<HelpIdMeasureLine>Lines</>",
                                      L"<HelpIdMeasureCircle>Circles</>", L"<HelpIdMeasureArc>Arcs</>",
                                      L"<HelpIdMeasureDistance>Distances</>", L"<HelpIdMeasureSlot>Slots</>",
                                      L"<HelpIdMeasureAngle>Angles</>"})
        features->addEntry(link);
    // Title, introduction, picture and heading are items 1 to 4 and the seven links 5 to 11, so
    // this text becomes "cCoefId12" and the entry after it "cCoefId13".
    features->addText(kFeaturesExplicit);
    features->addEntry(L"Additional details for measuring features");
    addTopics(featuresId, featuresTitle, features);
}

// The procedure, then the concept and the quick reference, which hold only their placeholders.
void ZendalHelpManager::addTopics(const ZendalDataGuid& helpId, const std::wstring& title,
                                  const RecordPtr& procedure) {
    // This record already has a counted pointer, so it goes in through add with its key; addRecord
    // is used below for records made on the spot. Adding it first puts the procedure ahead of its
    // two companions.
    add(procedure->recordKey(), procedure);
    // The record can enter the catalogue before it has items because its constructor has already
    // set the key. The returned pointer refers to the stored record, and the title and text are
    // added through it.
    const RecordPtr conceptTopic = addRecord(new ZendalHelp(helpId, kConcept));
    conceptTopic->addTitle(title);
    conceptTopic->addText(L"No concepts available...");
    // Differs from the concept topic in its type, which gives the key its "-Q" ending and so keeps
    // the two apart.
    const RecordPtr quickReference = addRecord(new ZendalHelp(helpId, kQuickReference));
    quickReference->addTitle(title);
    quickReference->addText(L"No quick reference available...");
}

VANTREL_CATALOGUE_MADE(ZendalHelpManager, ZendalHelp);
