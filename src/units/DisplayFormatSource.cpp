/*
 * Builds the typed questions about the notation on the one virtual text lookup, and chooses the
 * source that answers them. A source is looked for in the order override, installed, built-in. The
 * stamp ties the two together: it moves when the chosen source differs from the one seen at the
 * last call.
 */
#include "DisplayFormatSource.h"

#include "DefaultDisplayFormatSource.h"
#include "NumberPrinting.h"
#include "WatchedValues.h"
#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {

const DisplayFormatSource* gInstalledDisplayFormatSource = nullptr;

const ZendalDataGuid kCommaRadix(L"CommaRadix");
const ZendalDataGuid kNotation(L"Notation");
const ZendalDataGuid kMinEngineeringThreshold(L"MinEngineeringThreshold");
const ZendalDataGuid kMaxEngineeringThreshold(L"MaxEngineeringThreshold");

const ZendalSeamRegistry::Declaration kDisplayFormatSourceSeam("DisplayFormatSource", [] {
    return gInstalledDisplayFormatSource != nullptr;
});

} // namespace

DisplayFormatSource::~DisplayFormatSource() = default;

double DisplayFormatSource::itemNumber(const ZendalDataGuid& key) const {
    return Vantrel::Units::ReadNumberText(itemText(key));
}

// The match is exact, so any text other than "Yes" means no; a missing item throws instead of
// counting as no.
bool DisplayFormatSource::isCommaRadix() const {
    return itemText(kCommaRadix) == L"Yes";
}

bool DisplayFormatSource::isEngineeringNotation() const {
    return itemText(kNotation) == L"NotationEngineering";
}

double DisplayFormatSource::minEngineeringThreshold() const {
    return itemNumber(kMinEngineeringThreshold);
}

double DisplayFormatSource::maxEngineeringThreshold() const {
    return itemNumber(kMaxEngineeringThreshold);
}

const DisplayFormatSource& DisplayFormatSource::current() {
    if (const DisplayFormatSource* fake = ZendalInstanceSeam<DisplayFormatSource>::override())
        return *fake;
    if (gInstalledDisplayFormatSource)
        return *gInstalledDisplayFormatSource;
    // Allocated once and never deleted, so references to it stay valid even while other statics
    // are destroyed at exit.
    static const DefaultDisplayFormatSource* const builtIn = new DefaultDisplayFormatSource();
    return *builtIn;
}

void DisplayFormatSource::install(const DisplayFormatSource* source, std::source_location where) {
    gInstalledDisplayFormatSource = source;
    WatchedValues::changed();
    kDisplayFormatSourceSeam.recordInstall(where);
}

std::uint64_t DisplayFormatSource::notationStamp() {
    // A double put in place for a test is another source too.
    static const DisplayFormatSource* stamped = nullptr;
    const DisplayFormatSource& source = current();
    // Compares addresses, which also catches an override that came or went without install. With A
    // stamped and B now current, B is remembered and the stamp moves once; the next call with B
    // skips this.
    if (&source != stamped) {
        stamped = &source;
        WatchedValues::changed();
    }
    // Must run before the stamp is read, so that a change the source notices here is already in
    // the returned number.
    source.noteNotationInPlace();
    return WatchedValues::stamp();
}
