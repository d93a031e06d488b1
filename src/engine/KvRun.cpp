#include "KvRun.h"

#include "ApplicationMessagePoster.h"
#include "BinaryArchive.h"
#include "CreateCoefficientByClassName.h"
#include "CurrentTestOfRuns.h"
#include "DataFolder.h"
#include "MainLog.h"
#include "NamedMutex.h"
#include "OSMainAccess.h"
#include "PhraseCount.h"
#include "RunSampleColumns.h"
#include "RunWorkers.h"
#include "SharedMemoryLog.h"
#include "StreamMessageStoredForms.h"
#include "WideTextFormat.h"
#include "XMLElement.h"
#include "XMLElementWriters.h"
#include "XMLReadFunctions.h"
#include "ZendiTextConversion.h"
#include "ZendiTextManager.h"
#include "ZendiTextMisses.h"

#include <algorithm>
#include <bit>
#include <array>
#include <string_view>
#include <utility>

namespace {

constexpr std::int32_t kSampleFileVersion = 1;
// The formatting buffer of a run file name, its terminating zero included.
constexpr std::size_t kRunFileNameCapacity = 512;

// The column ids that name a run-record value by its translated phrase.
constexpr std::array<std::wstring_view, 4> kBuiltInColumnIds{L"CoefRunNo", L"CoefComment", L"TolHeaderLabel",
                                                             L"CoefMaterialBatch"};

constexpr std::size_t kNotBuiltIn = kBuiltInColumnIds.size();

// Asked of every label at every results computation: compared as views, lengths first.
std::size_t BuiltInIndex(std::wstring_view name) {
    return static_cast<std::size_t>(std::find(kBuiltInColumnIds.begin(), kBuiltInColumnIds.end(), name) -
                                    kBuiltInColumnIds.begin());
}

bool IsBuiltInColumnId(std::wstring_view name) {
    return BuiltInIndex(name) != kNotBuiltIn;
}

// The same of a coefficient's label of the given hash (labelHash), without a copy of the label: compared
// only with an id of the same hash.
std::size_t BuiltInLabelIndex(const KvCoefficient& coefficient, std::size_t labelHash) {
    static const std::array<std::size_t, kNotBuiltIn> idHashes = [] {
        std::array<std::size_t, kNotBuiltIn> hashes{};
        for (std::size_t which = 0; which < kNotBuiltIn; ++which)
            hashes[which] = std::hash<std::wstring_view>()(kBuiltInColumnIds[which]);
        return hashes;
    }();
    for (std::size_t which = 0; which < kNotBuiltIn; ++which)
        if (idHashes[which] == labelHash &&
            coefficient.labelIsOneOf(kBuiltInColumnIds[which], kBuiltInColumnIds[which]))
            return which;
    return kNotBuiltIn;
}

// The phrases of the built-in ids, as phraseText answers them, kept while the same manager answers and
// no phrase, list or language changed: every label of every run is matched through them. Per thread, so
// that a reader elsewhere keeps its own.
struct BuiltInPhrases {
    const ZendiTextManager* manager = nullptr;
    std::uint64_t stamp = 0;
    std::array<std::wstring, kNotBuiltIn> texts;
    std::array<bool, kNotBuiltIn> missed{};
};

// The kept phrases, looked up again when the count or the manager moved. None is noted here.
const BuiltInPhrases& KeptBuiltInPhrases() {
    thread_local BuiltInPhrases kept;
    const ZendiTextManager& manager = ZendiTextManager::instance();
    const std::uint64_t stamp = PhraseCount::stamp();
    if (kept.manager == &manager && kept.stamp == stamp)
        return kept;
    for (std::size_t id = 0; id < kNotBuiltIn; ++id) {
        const ZendalDataGuid key{std::wstring(kBuiltInColumnIds[id])};
        kept.missed[id] = !manager.hasPhrase(key);
        kept.texts[id] = kept.missed[id] ? std::wstring(ZendiTextManager::kTextNotFound) : manager.phraseText(key);
    }
    kept.manager = &manager;
    kept.stamp = stamp;
    return kept;
}

// The phrase of the built-in id as phraseText answers it: one that is missing is noted each time.
const std::wstring& BuiltInPhrase(const BuiltInPhrases& kept, std::size_t which) {
    if (kept.missed[which])
        NoteMissedPhrase(ZendalDataGuid(std::wstring(kBuiltInColumnIds[which])));
    return kept.texts[which];
}

const std::wstring& BuiltInPhrase(std::size_t which) {
    return BuiltInPhrase(KeptBuiltInPhrases(), which);
}

std::wstring TranslatedColumnName(const std::wstring& name) {
    const std::size_t which = BuiltInIndex(name);
    return which == kNotBuiltIn ? name : BuiltInPhrase(which);
}

// A unit of a label as its UTF-16 form compares: one that has no UTF-16 form reads as the replacement
// character.
wchar_t ComparedUnit(wchar_t c) {
    return static_cast<char32_t>(c) > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? static_cast<wchar_t>(0xFFFD)
                                                                               : c;
}

// Whether the two labels are equal as their UTF-16 forms compare.
bool SameComparedLabel(const std::wstring& first, const std::wstring& second) {
    return first.size() == second.size() &&
           std::equal(first.begin(), first.end(), second.begin(),
                      [](wchar_t a, wchar_t b) { return ComparedUnit(a) == ComparedUnit(b); });
}

// Whether the label's units all compare as themselves and none is the replacement character: then only
// the same label compares equal to it.
bool ComparesAsItself(const std::wstring& label) {
    return std::none_of(label.begin(), label.end(),
                        [](wchar_t c) { return ComparedUnit(c) != c || c == static_cast<wchar_t>(0xFFFD); });
}

bool IsElement(const XMLElement* element, const wchar_t* name) {
    return element && element->nameEquals(name);
}

void LogSampleFileError(const SmartCountedPtr<NimbralOSFileForReading>& file, const std::wstring& cause) {
    WriteMainLog(L"Run sample file " + file->path() + L": " + cause);
}

// Waits for a named mutex without time-out; false only when the mutex cannot be had at all.
bool WaitWithoutTimeout(Vantrel::Platform::NamedMutex& mutex) {
    if (!mutex.isValid())
        return false;
    while (!mutex.lock(1000)) {
    }
    return true;
}

} // namespace

namespace {

// Shared by all runs and threads, so that no two states of any lists get one stamp.
std::atomic<std::uint64_t> gSampleStamps{0};

std::uint64_t NextSampleStamp() {
    return gSampleStamps.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

KvRun::KvRun()
    : m_sampleStamp(NextSampleStamp()), m_listStamp(m_sampleStamp), m_memberStamp(m_sampleStamp),
      m_coefficientStamp(NextSampleStamp()), m_runId(OSMainAccess::current()->newGuid()) {}

KvRun::~KvRun() {
    setCollapsed(0);
    // The graphs no one else holds go first: they need no copy of the list.
    m_graphs.clear();
    m_loadedGraphs.clear();
    keepGraphSamples();
}

void KvRun::setCollapsed(std::int32_t collapsed) {
    const bool was = m_collapsed >= kFirstCollapsingState;
    const bool is = collapsed >= kFirstCollapsingState;
    if (was != is)
        s_collapsingRuns.fetch_add(is ? 1 : -1, std::memory_order_relaxed);
    m_collapsed = collapsed;
}

void KvRun::setSelected(std::int32_t selected) {
    m_selected = selected;
    m_multiSelected = 0;
}

void KvRun::setMultiSelected(std::int32_t selected) {
    m_multiSelected = selected;
    m_selected = 0;
}

void KvRun::clearSelection() {
    m_selected = 0;
    m_multiSelected = 0;
}

void KvRun::addSample(const StreamMessagePtr& sample) {
    m_samples.push_back(sample);
    m_sampleStamp = NextSampleStamp();
    if (!m_sampleColumns)
        m_sampleColumns = std::make_unique<RunSampleColumns>();
    m_sampleColumns->sampleAdded(m_samples, *this);
}

std::vector<StreamMessagePtr>& KvRun::samples() {
    listChanged();
    return m_samples;
}

void KvRun::listChanged() {
    if (m_graphSamples)
        keepGraphSamples();
    m_sampleStamp = NextSampleStamp();
    m_listStamp = m_sampleStamp;
    m_memberStamp = m_sampleStamp;
}

void KvRun::marksChanged() {
    m_sampleStamp = NextSampleStamp();
    m_listStamp = m_sampleStamp;
}

// ---- Coefficients ----

std::vector<KvCoefficientPtr>& KvRun::coefficients() {
    m_coefficientStamp = NextSampleStamp();
    lookupChanged();
    return m_coefficients;
}

KvCoefficientPtr KvRun::findCoefficientById(const std::wstring& idText) const {
    const ZendalDataGuid id(idText);
    for (auto it = m_coefficients.rbegin(); it != m_coefficients.rend(); ++it) {
        if ((*it)->getCoefficientId() == id)
            return *it;
    }
    return {};
}

bool KvRun::coefficientNameMatches(const std::wstring& first, const std::wstring& second) {
    return TranslatedColumnName(first) == TranslatedColumnName(second);
}

std::wstring KvRun::matchedName(const std::wstring& name) {
    return TranslatedColumnName(name);
}

KvCoefficientPtr KvRun::findCoefficientByName(const std::wstring& name) const {
    const ColumnNameMatch match(name);
    for (auto it = m_coefficients.rbegin(); it != m_coefficients.rend(); ++it) {
        if (match.matches(**it))
            return *it;
    }
    return {};
}

ColumnNameMatch::ColumnNameMatch(const std::wstring& name) : m_wanted(TranslatedColumnName(name)) {
    const BuiltInPhrases& phrases = KeptBuiltInPhrases();
    const std::size_t wantedId = BuiltInIndex(m_wanted);
    m_wantedItself = wantedId == kNotBuiltIn || BuiltInPhrase(phrases, wantedId) == m_wanted;
    for (std::size_t which = 0; which < kNotBuiltIn; ++which)
        if (BuiltInPhrase(phrases, which) == m_wanted)
            m_ids[m_idCount++] = kBuiltInColumnIds[which];
}

bool ColumnNameMatch::labelIsAnId(const KvCoefficient& coefficient) const {
    return std::any_of(m_ids.begin(), m_ids.begin() + static_cast<std::ptrdiff_t>(m_idCount),
                       [&coefficient](std::wstring_view id) { return coefficient.labelIsOneOf(id, id); });
}

namespace {

KvCoefficientPtr LastLabelled(const std::vector<KvCoefficientPtr>& coefficients, const std::wstring& label,
                              const std::wstring& phrase) {
    for (auto it = coefficients.rbegin(); it != coefficients.rend(); ++it) {
        if ((*it)->labelIsOneOf(label, phrase))
            return *it;
    }
    return {};
}

} // namespace

KvCoefficientPtr KvRun::findCoefficientByLabel(const std::wstring& label) const {
    return LastLabelled(m_coefficients, label,
                        ZendiTextManager::instance().phraseText(ZendalDataGuid(label)));
}

KvCoefficientPtr KvRun::findColumnCoefficient(const std::wstring& label, const std::wstring& phrase) const {
    const std::int32_t index = columnCoefficientIndex(label, phrase);
    return index >= 0 ? m_coefficients[static_cast<std::size_t>(index)] : KvCoefficientPtr();
}

std::int32_t KvRun::columnCoefficientIndex(const std::wstring& label, const std::wstring& phrase) const {
    const bool builtIn = IsBuiltInColumnId(label);
    for (std::size_t index = m_coefficients.size(); index-- > 0;) {
        const KvCoefficient& coefficient = *m_coefficients[index];
        if ((builtIn && coefficient.getCoefficientId().text() == label) ||
            coefficient.labelIsOneOf(label, phrase))
            return static_cast<std::int32_t>(index);
    }
    return -1;
}

bool KvRun::isBuiltInColumnId(const std::wstring& name) {
    return IsBuiltInColumnId(name);
}

namespace {

// The summary entry of a column: the index of the run's first coefficient whose label matches it.
std::optional<std::size_t> SummaryEntryOf(const std::vector<KvCoefficientPtr>& coefficients,
                                          const std::wstring& label) {
    const std::wstring wanted = TranslatedColumnName(label);
    for (std::size_t index = 0; index < coefficients.size(); ++index)
        if (TranslatedColumnName(coefficients[index]->label()) == wanted)
            return index;
    return std::nullopt;
}

} // namespace

bool KvRun::collapsedAverage(const std::wstring& label, double& value) const {
    const std::optional<std::size_t> entry = SummaryEntryOf(m_coefficients, label);
    if (!entry || *entry >= m_collapsedAverage.size())
        return false;
    value = m_collapsedAverage[*entry];
    return true;
}

bool KvRun::collapsedText(const std::wstring& label, std::wstring& text) const {
    const std::optional<std::size_t> entry = SummaryEntryOf(m_coefficients, label);
    if (!entry || *entry >= m_collapsedIsText.size() || !m_collapsedIsText[*entry])
        return false;
    text = *entry < m_collapsedText.size() ? m_collapsedText[*entry] : std::wstring();
    return true;
}

RunColumnIndex::RunColumnIndex(const KvRun& run) : m_list(run.coefficients()) {
    m_entries.reserve(m_list.size());
    for (std::size_t index = 0; index < m_list.size(); ++index) {
        const KvCoefficientPtr& coefficient = m_list[index];
        m_entries.push_back({coefficient->labelHash(), index, false});
        const std::wstring& id = coefficient->getCoefficientId().text();
        if (IsBuiltInColumnId(id))
            m_entries.push_back({std::hash<std::wstring_view>()(id), index, true});
    }
    std::sort(m_entries.begin(), m_entries.end());
}

void RunColumnIndex::takeLast(std::wstring_view key, bool builtInId, std::optional<std::size_t>& last) const {
    const Entry wanted{std::hash<std::wstring_view>()(key), 0, builtInId};
    const auto [first, end] = std::equal_range(m_entries.begin(), m_entries.end(), wanted);
    for (auto entry = first; entry != end; ++entry) {
        if (entry->builtInId != builtInId || (last && *last >= entry->index))
            continue;
        const KvCoefficient& coefficient = *m_list[entry->index];
        if (builtInId ? coefficient.getCoefficientId().text() == key : coefficient.labelIsOneOf(key, key))
            last = entry->index;
    }
}

KvCoefficientPtr RunColumnIndex::find(const std::wstring& label, const std::wstring& phrase) const {
    const std::int32_t index = indexOf(label, phrase);
    return index >= 0 ? m_list[static_cast<std::size_t>(index)] : KvCoefficientPtr();
}

std::int32_t RunColumnIndex::indexOf(const std::wstring& label, const std::wstring& phrase) const {
    std::optional<std::size_t> last;
    takeLast(label, false, last);
    takeLast(phrase, false, last);
    if (IsBuiltInColumnId(label))
        takeLast(label, true, last);
    return last ? static_cast<std::int32_t>(*last) : -1;
}

// A run's labels by hash, as RunCoefficientsByName finds them.
struct RunNameEntries {
    // A label's hash (a built-in id's: of its phrase).
    struct Entry {
        std::size_t hash;
        // Where the phrase of a label that is a built-in id is kept; -1 for another label.
        std::int32_t phrase;
    };
    // The phrases the entries were made with.
    const ZendiTextManager* manager = nullptr;
    std::uint64_t phraseStamp = 0;
    // In the list's order: the entry of the coefficient at the same place, and its label when taken.
    std::vector<Entry> entries;
    std::vector<std::wstring> labels;
    // Open addressing by hash, a power of two long: an entry's place + 1, 0 for a free slot.
    std::vector<std::size_t> slots;
    std::vector<std::wstring> phrases;
    // Names that are no built-in id with their hashes, in the order asked.
    std::vector<std::pair<std::wstring, std::size_t>> asked;

    // Puts the entry into the first free slot from its hash on.
    void place(std::size_t entry) {
        const std::size_t mask = slots.size() - 1;
        std::size_t slot = entries[entry].hash & mask;
        while (slots[slot] != 0)
            slot = (slot + 1) & mask;
        slots[slot] = entry + 1;
    }
    // Only the entries of the first `count` coefficients stay.
    void keepFirst(std::size_t count) {
        entries.resize(count);
        labels.resize(count);
        std::size_t phraseCount = 0;
        for (std::size_t entry = count; entry-- > 0;)
            if (entries[entry].phrase >= 0) {
                phraseCount = static_cast<std::size_t>(entries[entry].phrase) + 1;
                break;
            }
        phrases.resize(phraseCount);
        std::fill(slots.begin(), slots.end(), 0);
        for (std::size_t entry = 0; entry < entries.size(); ++entry)
            place(entry);
    }
};

struct RunNameIndexHome {
    std::unique_ptr<RunNameEntries> kept;
};

namespace {

// The names asked of one index kept with their hashes: as many as the results of a large test.
constexpr std::size_t kAskedNamesKept = 256;

} // namespace

RunCoefficientsByName::RunCoefficientsByName(const KvRun& run) : m_list(&run.coefficients()) {
    if (!run.m_nameIndexHome)
        run.m_nameIndexHome = std::make_shared<RunNameIndexHome>();
    m_home = run.m_nameIndexHome;
    m_index = std::move(run.m_nameIndexHome->kept);
    if (!m_index)
        m_index = std::make_unique<RunNameEntries>();
}

RunCoefficientsByName::RunCoefficientsByName(RunCoefficientsByName&& other) noexcept
    : m_home(std::move(other.m_home)), m_list(other.m_list), m_index(std::move(other.m_index)),
      m_checked(other.m_checked), m_asked(other.m_asked) {}

RunCoefficientsByName::~RunCoefficientsByName() {
    if (!m_index)
        return;
    if (const std::shared_ptr<RunNameIndexHome> home = m_home.lock())
        home->kept = std::move(m_index);
}

void RunCoefficientsByName::checkKept() {
    m_checked = true;
    RunNameEntries& index = *m_index;
    const ZendiTextManager& manager = ZendiTextManager::instance();
    const std::uint64_t stamp = PhraseCount::stamp();
    if (index.manager != &manager || index.phraseStamp != stamp) {
        index.keepFirst(0);
        index.manager = &manager;
        index.phraseStamp = stamp;
        return;
    }
    // A kept entry holds while the label at its place is the one it was made of.
    const std::vector<KvCoefficientPtr>& list = *m_list;
    const std::size_t comparable = std::min(index.entries.size(), list.size());
    std::size_t same = 0;
    while (same < comparable && list[same]->labelIsOneOf(index.labels[same], index.labels[same]))
        ++same;
    if (same < index.entries.size())
        index.keepFirst(same);
    // Taking a built-in id's label notes its missing phrase each time: so does keeping it.
    const BuiltInPhrases& phrases = KeptBuiltInPhrases();
    for (std::size_t entry = 0; entry < index.entries.size(); ++entry)
        if (index.entries[entry].phrase >= 0)
            BuiltInPhrase(phrases, BuiltInIndex(index.labels[entry]));
}

std::size_t RunCoefficientsByName::askedHash(const std::wstring& name) {
    std::vector<std::pair<std::wstring, std::size_t>>& asked = m_index->asked;
    const std::size_t at = m_asked++;
    if (at < asked.size() && asked[at].first == name)
        return asked[at].second;
    const std::size_t hash = std::hash<std::wstring_view>()(name);
    if (at < asked.size()) {
        asked[at].first = name;
        asked[at].second = hash;
    } else if (at < kAskedNamesKept) {
        asked.emplace_back(name, hash);
    }
    return hash;
}

KvCoefficientPtr RunCoefficientsByName::find(const std::wstring& name) {
    const std::optional<std::size_t> place = placeOf(name);
    return place ? (*m_list)[*place] : KvCoefficientPtr();
}

std::optional<std::size_t> RunCoefficientsByName::placeOf(const std::wstring& name) {
    if (!m_checked)
        checkKept();
    RunNameEntries& index = *m_index;
    const std::vector<KvCoefficientPtr>& list = *m_list;
    if (list.size() < index.entries.size())
        index.keepFirst(0);
    // At most half the slots taken, so that a search meets a free one soon: room made once for the list.
    if (index.slots.size() < 2 * list.size()) {
        index.slots.assign(std::max<std::size_t>(16, std::bit_ceil(2 * list.size())), 0);
        for (std::size_t entry = 0; entry < index.entries.size(); ++entry)
            index.place(entry);
        index.entries.reserve(list.size());
        index.labels.reserve(list.size());
    }
    // Asked for every coefficient of a run at every computation of its results: each label is hashed
    // and copied once, when taken.
    for (std::size_t taken = index.entries.size(); taken < list.size(); ++taken) {
        const KvCoefficient& coefficient = *list[taken];
        const std::size_t labelHash = coefficient.labelHash();
        const std::size_t which = BuiltInLabelIndex(coefficient, labelHash);
        if (which == kNotBuiltIn) {
            index.entries.push_back({labelHash, -1});
        } else {
            // Matched by the phrase it had when taken.
            index.phrases.push_back(BuiltInPhrase(which));
            index.entries.push_back({std::hash<std::wstring_view>()(index.phrases.back()),
                                     static_cast<std::int32_t>(index.phrases.size() - 1)});
        }
        index.labels.push_back(coefficient.label());
        index.place(taken);
    }
    const std::size_t which = BuiltInIndex(name);
    const std::wstring_view wanted = which == kNotBuiltIn ? std::wstring_view(name) : BuiltInPhrase(which);
    if (index.slots.empty())
        return std::nullopt;
    const std::size_t hash = which == kNotBuiltIn ? askedHash(name) : std::hash<std::wstring_view>()(wanted);
    const std::size_t wantedId = which == kNotBuiltIn ? kNotBuiltIn : BuiltInIndex(wanted);
    // A label's matched name is the wanted one: the label itself, or a built-in id of that phrase (a
    // result copied onto one taken may have brought the other form of the same name).
    const auto matchedNameIsWanted = [&](const KvCoefficient& coefficient) {
        const bool itself = coefficient.labelIsOneOf(wanted, wanted);
        if (itself && wantedId == kNotBuiltIn)
            return true;
        const BuiltInPhrases& phrases = KeptBuiltInPhrases();
        if (itself && phrases.texts[wantedId] == wanted)
            return true;
        for (std::size_t id = 0; id < kNotBuiltIn; ++id)
            if (phrases.texts[id] == wanted && coefficient.labelIsOneOf(kBuiltInColumnIds[id], kBuiltInColumnIds[id]))
                return true;
        return false;
    };
    // Every entry of the hash sits in the run of taken slots from the hash's own; the last coefficient of
    // the name wins.
    const std::size_t mask = index.slots.size() - 1;
    std::optional<std::size_t> last;
    for (std::size_t slot = hash & mask; index.slots[slot] != 0; slot = (slot + 1) & mask) {
        const std::size_t place = index.slots[slot] - 1;
        const RunNameEntries::Entry& entry = index.entries[place];
        if (entry.hash == hash && (!last || place > *last) &&
            (entry.phrase >= 0 ? index.phrases[static_cast<std::size_t>(entry.phrase)] == wanted
                               : matchedNameIsWanted(*list[place])))
            last = place;
    }
    return last;
}

std::int32_t KvRun::getRunNo() const {
    const KvCoefficientPtr runNo = findCoefficientById(L"CoefRunNo");
    return runNo ? runNo->valueHolder()->toInt() : 0;
}

void KvRun::setRunNo(std::int32_t runNo) {
    if (const KvCoefficientPtr coefficient = findCoefficientById(L"CoefRunNo"))
        coefficient->valueHolder()->fromInt(runNo);
}

KvCoefficientPtr KvRun::getMaterialBatchCoefficient(bool create) {
    KvCoefficientPtr batch = findCoefficientById(L"CoefMaterialBatch");
    if (batch || !create)
        return batch;
    batch = CreateCoefficientByClassName(L"KvMaterialBatchCoefficient");
    if (batch)
        coefficients().push_back(batch);
    return batch;
}

std::wstring KvRun::getMaterialBatchName() const {
    const KvCoefficientPtr batch = findCoefficientById(L"CoefMaterialBatch");
    return batch ? batch->valueHolder()->toWideString() : std::wstring();
}

void KvRun::pruneCoefficients() {
    CurrentTestOfRuns& test = CurrentTestOfRuns::current();
    if (!test.hasCurrentTest())
        return;
    const std::optional<std::vector<KvCoefficientPtr>> dataStep = test.dataStepCoefficients();
    if (!dataStep)
        return;
    pruneCoefficients(*dataStep, test.variableNames());
}

void KvRun::pruneCoefficients(const std::vector<KvCoefficientPtr>& dataStepCoefficients,
                              const std::vector<std::wstring>& variableNames) {
    RunCoefficientsByName names(*this);
    pruneCoefficients(dataStepCoefficients, variableNames, names);
}

void KvRun::pruneCoefficients(const std::vector<KvCoefficientPtr>& dataStepCoefficients,
                              const std::vector<std::wstring>& variableNames, RunCoefficientsByName& names) {
    // What the names found, by place in the list and as coefficients.
    std::vector<char> owned(m_coefficients.size(), 0);
    std::vector<const KvCoefficient*> owns;
    owns.reserve(dataStepCoefficients.size());
    for (const KvCoefficientPtr& defined : dataStepCoefficients) {
        if (const std::optional<std::size_t> place = names.placeOf(defined->label())) {
            if (!owned[*place])
                owns.push_back(m_coefficients[*place].get());
            owned[*place] = 1;
        }
    }
    // Read only when a result is not one of those found and its label has a unit that compares as
    // another, as few are at a computation of the results.
    std::vector<std::wstring> ownLabels;
    const auto labelled = [&](const std::wstring& label) {
        const auto same = [&](const std::wstring& kept) { return SameComparedLabel(kept, label); };
        if (std::any_of(variableNames.begin(), variableNames.end(), same))
            return true;
        // Without such a unit (or the replacement character) a label compares the same only as itself.
        if (ComparesAsItself(label))
            return std::any_of(owns.begin(), owns.end(),
                               [&label](const KvCoefficient* own) { return own->labelIsOneOf(label, label); });
        if (ownLabels.empty())
            for (const KvCoefficient* own : owns)
                ownLabels.push_back(own->label());
        return std::any_of(ownLabels.begin(), ownLabels.end(), same);
    };
    // What a name found stays whatever its label; another result stays when its label is one of theirs
    // or a variable's.
    const auto stays = [&](std::size_t place) {
        const KvCoefficient& coefficient = *m_coefficients[place];
        return owned[place] != 0 || !coefficient.isRunDerived() || coefficient.belongsToRunRecord() ||
               labelled(coefficient.label());
    };
    std::vector<KvCoefficientPtr>& list = coefficients();
    std::size_t kept = 0;
    for (std::size_t place = 0; place < list.size(); ++place) {
        if (!stays(place))
            continue;
        if (kept != place)
            list[kept] = std::move(list[place]);
        ++kept;
    }
    list.resize(kept);
}

// ---- Stored forms ----

bool KvRun::writeXml(const SmartCountedPtr<NimbralOSFileForWriting>& file) {
    XMLWriteInt(file, L"error", m_error ? 1 : 0);
    XMLWriteInt(file, L"visible", m_visible);
    XMLWriteInt(file, L"collapsed", m_collapsed);
    XMLWriteInt(file, L"filtered", m_filtered ? 1 : 0);
    if (!m_errorOn.empty())
        XMLWriteString(file, L"errorOn", m_errorOn);
    if (!m_errorBy.empty())
        XMLWriteString(file, L"errorBy", m_errorBy);
    XMLWriteInt64(file, L"runDate", m_runDate);
    XMLWriteValue(file, L"runId", m_runId);
    bool written = true;
    for (const KvCoefficientPtr& coefficient : m_coefficients) {
        XMLWriteString(file, L"coefficientType", coefficient->className());
        written = coefficient->writeXml(file) && written;
    }
    XMLWriteString(file, L"collapsedRunRange", m_collapsedRunRange);
    for (const double average : m_collapsedAverage)
        XMLWriteDouble(file, L"collapsedAverage", average);
    for (const std::wstring& text : m_collapsedText)
        XMLWriteString(file, L"collapsedText", text);
    for (const bool isText : m_collapsedIsText)
        XMLWriteBool(file, L"collapsedIsText", isText);
    return written && file->isGood();
}

bool KvRun::readXml(XMLElement* first) {
    XMLElement* cursor = first;
    std::int32_t error = 0;
    XMLReadInt(cursor, L"error", error);
    m_error = error != 0;
    XMLReadInt(cursor, L"visible", m_visible);
    std::int32_t collapsed = m_collapsed;
    XMLReadInt(cursor, L"collapsed", collapsed);
    setCollapsed(collapsed);
    XMLReadBool(cursor, L"filtered", m_filtered);
    XMLReadString(cursor, L"errorOn", m_errorOn);
    XMLReadString(cursor, L"errorBy", m_errorBy);
    XMLReadInt64(cursor, L"runDate", m_runDate);
    XMLReadGuid(cursor, L"runId", m_runId);
    lookupChanged(); // a run found by its id may be this one now

    while (IsElement(cursor, L"coefficientType")) {
        const KvCoefficientPtr coefficient = CreateCoefficientByClassName(cursor->text());
        if (!coefficient)
            return false;
        XMLElement* const stored = cursor->nextSibling();
        if (!coefficient->readXml(stored))
            return false;
        coefficients().push_back(coefficient);
        cursor = stored->nextSibling();
    }

    XMLReadString(cursor, L"collapsedRunRange", m_collapsedRunRange);
    m_collapsedAverage.clear();
    while (IsElement(cursor, L"collapsedAverage")) {
        double average = 0.0;
        XMLReadDouble(cursor, L"collapsedAverage", average);
        m_collapsedAverage.push_back(average);
    }
    m_collapsedText.clear();
    while (IsElement(cursor, L"collapsedText")) {
        std::wstring text;
        XMLReadString(cursor, L"collapsedText", text);
        m_collapsedText.push_back(text);
    }
    m_collapsedIsText.clear();
    while (IsElement(cursor, L"collapsedIsText")) {
        bool isText = false;
        XMLReadBool(cursor, L"collapsedIsText", isText);
        m_collapsedIsText.push_back(isText);
    }
    if (m_collapsedText.size() < m_collapsedAverage.size())
        m_collapsedText.resize(m_collapsedAverage.size());
    if (m_collapsedIsText.size() < m_collapsedAverage.size())
        m_collapsedIsText.resize(m_collapsedAverage.size(), false);
    return true;
}

bool KvRun::writeBinary(const SmartCountedPtr<NimbralOSFileForWriting>& file) {
    bool written = BinaryWriteInt32(file, L"v", kSampleFileVersion);
    written = BinaryWriteInt32(file, L"n", static_cast<std::int32_t>(m_samples.size())) && written;
    for (const StreamMessagePtr& sample : m_samples)
        written = StreamMessageWriteBinary(file, *sample) && written;
    return written && file->isGood();
}

bool KvRun::readBinary(const SmartCountedPtr<NimbralOSFileForReading>& file) {
    std::int32_t version = 0;
    std::int32_t count = 0;
    if (!BinaryReadInt32(file, L"v", version) || !BinaryReadInt32(file, L"n", count)) {
        LogSampleFileError(file, L"ends before its sample count");
        return false;
    }
    if (count < 0) {
        LogSampleFileError(file, FormatWideText(L"negative sample count %d", count));
        return false;
    }
    // The count is not trusted for a reservation: the file may hold fewer samples than it claims.
    listChanged();
    for (std::int32_t index = 0; index < count; ++index) {
        StreamMessagePtr sample = StreamMessageReadBinary(file);
        if (!sample) {
            LogSampleFileError(file, FormatWideText(L"ends after %d of %d samples", index, count));
            return false;
        }
        m_samples.push_back(std::move(sample));
    }
    return true;
}

bool KvRun::writeSamplesXml(const SmartCountedPtr<NimbralOSFileForWriting>& file) const {
    XMLWriteInt(file, L"v", kSampleFileVersion);
    XMLWriteInt(file, L"n", static_cast<std::int32_t>(m_samples.size()));
    for (const StreamMessagePtr& sample : m_samples)
        StreamMessageWriteXml(file, *sample);
    return file->isGood();
}

// ---- Flags ----

std::wstring KvRun::errorLogLine(std::int32_t runNo, const std::wstring& message, const char* sourceFile,
                                 int line) {
    return FormatWideText(L"RUN ERROR: %d: ", runNo) + message + L"; in \"" +
           Vantrel::Text::FromUtf8(sourceFile ? sourceFile : "") + FormatWideText(L"\" at line %d\n", line);
}

void KvRun::setError(bool error, const std::wstring& errorOn, const std::wstring& errorBy,
                     const std::wstring& message, const char* sourceFile, int line) {
    if (error)
        SharedMemoryLog::instance().write(errorLogLine(getRunNo(), message, sourceFile, line).c_str());
    m_error = error;
    m_errorOn = errorOn;
    m_errorBy = errorBy;
}

// ---- Background work ----

void KvRun::startRawDataExport(const std::wstring& label, const std::wstring& path, const KvRunPtr& run) {
    Vantrel::Platform::NamedMutex& lock = exportRunLock();
    if (!WaitWithoutTimeout(lock))
        return;
    RunWorkers::ExportParameters& shared = RunWorkers::sharedExportParameters();
    shared.label = label;
    shared.path = path;
    shared.run = run;
    lock.unlock();
    RunWorkers::current().startRawDataExportThread();
}

void KvRun::saveRunFiles(const std::wstring& label, const std::wstring& testName, const KvRunPtr& run) {
    RunWorkers::current().startRunFileWriterThread(label, testName, run);
}

void KvRun::requestLoad(const KvRunPtr& run, const std::wstring& testName, std::int32_t loadDirection,
                        const std::vector<std::int32_t>& graphKinds, std::int32_t extra) {
    run->m_loading = 1;
    RunWorkers::current().startRunLoaderThread(L"loading run", testName, run, loadDirection, graphKinds, extra);
}

Vantrel::Platform::NamedMutex& KvRun::exportRunLock() {
    static Vantrel::Platform::NamedMutex mutex("ExportRunLock");
    return mutex;
}

Vantrel::Platform::NamedMutex& KvRun::runLock() {
    static Vantrel::Platform::NamedMutex mutex("RunLock");
    return mutex;
}

void KvRun::takeLoadedData() {
    Vantrel::Platform::NamedMutex& lock = runLock();
    if (!WaitWithoutTimeout(lock))
        return;
    // Graphs made while the samples were still on their way were drawn from no samples: the loaded ones
    // take their place rather than standing behind them, where a lookup by kind would never reach them.
    if (m_samples.empty() && !m_loadedGraphs.empty())
        m_graphs.clear();
    m_samples.insert(m_samples.end(), m_loadedSamples.begin(), m_loadedSamples.end());
    listChanged();
    m_graphs.insert(m_graphs.end(), m_loadedGraphs.begin(), m_loadedGraphs.end());
    m_loadedSamples.clear();
    m_loadedGraphs.clear();
    const bool inPart = std::exchange(m_loadedInPart, false);
    lock.unlock();
    if (inPart)
        ApplicationMessagePoster::instance().postMessage(
            ZendalDataGuid(L"PermanentError"), ApplicationMessagePoster::kApplicationMessage,
            ZendiTextManager::instance().phraseText(ZendalDataGuid(L"RunSamplesReadInPart")), {}, {}, {}, {});
    // The loader leaves the run's coefficients to this thread: they are recomputed from the loaded
    // samples.
    for (const KvCoefficientPtr& coefficient : m_coefficients)
        coefficient->setRevisionNo(0);
    m_needsResults = true;
    CurrentTestOfRuns::current().flagAllRunsChanged();
}

// ---- File names ----

std::optional<std::wstring> BuildRunFileName(const std::wstring& testName, const std::wstring& batchText,
                                             std::int32_t runNo) {
    if (!IsPlainFileName(testName) || (!batchText.empty() && !IsPlainFileName(batchText)))
        return std::nullopt;
    std::wstring name = testName + L"_";
    if (!batchText.empty())
        name += batchText + L"_";
    name += FormatWideText(L"%06d", runNo);
    if (Vantrel::Text::ToUtf16(name).size() >= kRunFileNameCapacity)
        return std::nullopt;
    return name;
}
