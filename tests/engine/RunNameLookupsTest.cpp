#include "EngineTestSupport.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextManager.h"
#include "ZendiTextMisses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

const std::array<std::wstring, 4> kIds{L"CoefRunNo", L"CoefComment", L"TolHeaderLabel", L"CoefMaterialBatch"};

// The phrases as the lookups found them before they were hashed and kept: each language an ordered list
// in which the first text of a key wins, the current language, then "en", then "Text Not Found" noted.
struct LiteralPhrases {
    std::map<std::wstring, std::map<std::wstring, std::wstring>> lists;
    std::wstring current = L"en";

    const std::wstring* holding(const std::wstring& code, const std::wstring& key) const {
        const auto list = lists.find(code);
        if (list == lists.end())
            return nullptr;
        const auto found = list->second.find(key);
        return found == list->second.end() ? nullptr : &found->second;
    }
    std::wstring text(const std::wstring& key) const {
        if (const std::wstring* shown = holding(current, key))
            return *shown;
        if (const std::wstring* shown = holding(L"en", key))
            return *shown;
        NoteMissedPhrase(ZendalDataGuid(key));
        return L"Text Not Found";
    }
    std::wstring translated(const std::wstring& name) const {
        return std::find(kIds.begin(), kIds.end(), name) != kIds.end() ? text(name) : name;
    }
    bool nameMatches(const std::wstring& first, const std::wstring& second) const {
        return translated(first) == translated(second);
    }
    // The name's side worked out once, every id's phrase asked (and noted when missing).
    KvCoefficientPtr findByName(const std::vector<KvCoefficientPtr>& list, const std::wstring& name) const {
        const std::wstring wanted = translated(name);
        const bool wantedItself =
            std::find(kIds.begin(), kIds.end(), wanted) == kIds.end() || translated(wanted) == wanted;
        std::vector<std::wstring> ids;
        for (const std::wstring& id : kIds)
            if (translated(id) == wanted)
                ids.push_back(id);
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            const std::wstring label = (*it)->label();
            if ((wantedItself && label == wanted) || std::find(ids.begin(), ids.end(), label) != ids.end())
                return *it;
        }
        return {};
    }
};

// The name index as it was: every label's matched name copied into a map, the last coefficient kept.
class LiteralNameIndex {
public:
    LiteralNameIndex(const LiteralPhrases& phrases, const std::vector<KvCoefficientPtr>& list)
        : m_phrases(phrases), m_list(list) {}
    KvCoefficientPtr find(const std::wstring& name) {
        if (m_list.size() < m_taken) {
            m_last.clear();
            m_taken = 0;
        }
        for (; m_taken < m_list.size(); ++m_taken)
            m_last.insert_or_assign(m_phrases.translated(m_list[m_taken]->label()), m_taken);
        const bool builtIn = std::find(kIds.begin(), kIds.end(), name) != kIds.end();
        const auto found = m_last.find(builtIn ? m_phrases.translated(name) : name);
        return found == m_last.end() ? KvCoefficientPtr() : m_list[found->second];
    }

private:
    const LiteralPhrases& m_phrases;
    const std::vector<KvCoefficientPtr>& m_list;
    std::size_t m_taken = 0;
    std::unordered_map<std::wstring, std::size_t> m_last;
};

std::vector<std::wstring> Missed() {
    std::vector<std::wstring> keys = MissedPhraseKeys();
    ForgetMissedPhrases();
    return keys;
}

class RunNameLookupsTest : public RunFileTest {
protected:
    void SetUp() override {
        RunFileTest::SetUp();
        freshManager();
    }
    void TearDown() override {
        m_use.reset();
        m_texts.reset();
        ForgetMissedPhrases();
        RunFileTest::TearDown();
    }
    // Another manager, most likely where the last one stood.
    void freshManager() {
        m_use.reset();
        m_texts.reset();
        m_texts.emplace();
        m_use.emplace(&*m_texts);
        m_literal = LiteralPhrases();
        m_lists.clear();
        m_phrases.clear();
    }
    // Through the lists and phrases themselves, kept here: the manager hears of no change to them.
    void addPhrase(const std::wstring& code, const std::wstring& key, const std::wstring& text) {
        SmartCountedPtr<ZendiTextLanguagePhraseList>& list = m_lists[code];
        if (!list) {
            list = MakeCounted<ZendiTextLanguagePhraseList>(code, code);
            m_texts->addLanguageList(list);
        }
        const auto phrase = MakeCounted<ZendiTextPhrase>(ZendalDataGuid(key), text, L"");
        if (list->addPhrase(phrase)) {
            m_phrases[{code, key}] = phrase;
            m_literal.lists[code].emplace(key, text);
        }
    }
    void setText(const std::wstring& code, const std::wstring& key, const std::wstring& text) {
        const auto found = m_phrases.find({code, key});
        if (found == m_phrases.end())
            return;
        found->second->setText(text);
        m_literal.lists[code][key] = text;
    }
    // A list of the code stored in place of the one held: it holds only the given phrase.
    void replaceList(const std::wstring& code, const std::wstring& key, const std::wstring& text) {
        m_lists[code] = MakeCounted<ZendiTextLanguagePhraseList>(code, code);
        std::erase_if(m_phrases, [&code](const auto& entry) { return entry.first.first == code; });
        m_literal.lists[code].clear();
        m_texts->addLanguageList(m_lists[code]);
        addPhrase(code, key, text);
    }
    void setLanguage(const std::wstring& code) {
        m_texts->setCurrentLanguage(code);
        m_literal.current = code;
    }

    std::optional<ZendiTextManager> m_texts;
    std::optional<ZendalInstanceSeam<ZendiTextManager>::Scoped> m_use;
    LiteralPhrases m_literal;
    std::map<std::wstring, SmartCountedPtr<ZendiTextLanguagePhraseList>> m_lists;
    std::map<std::pair<std::wstring, std::wstring>, SmartCountedPtr<ZendiTextPhrase>> m_phrases;
};

// Phrases, languages and run lists changed at random between lookups: every lookup answers the same
// coefficient, text and missed phrases as the literal lookups.
TEST_F(RunNameLookupsTest, LookupsAnswerAsTheLiteralOnesWhateverChangesBetweenThem) {
    // Labels and names: the ids, texts their phrases take in some language, an id as another id's
    // phrase, empty, a character outside the BMP, the missed text itself.
    const std::vector<std::wstring> pool{
        L"CoefRunNo", L"CoefComment", L"TolHeaderLabel", L"CoefMaterialBatch", L"Run No.", L"Lauf Nr.",
        L"Comment", L"Kommentar", L"Peak", L"", L"\U0001D53Dmax", L"Text Not Found", L"coefrunno"};
    const std::vector<std::wstring> codes{L"en", L"de", L"fr", L"xx"};
    std::uint32_t state = 11;
    const auto next = [&state](std::size_t below) {
        state = state * 1103515245u + 12345u;
        return static_cast<std::size_t>((state >> 16) % below);
    };
    const auto any = [&](const std::vector<std::wstring>& from) { return from[next(from.size())]; };
    const auto anyId = [&] { return kIds[next(kIds.size())]; };

    for (int round = 0; round < 40; ++round) {
        // Now and then another manager, without a phrase until one is added.
        if (round % 8 == 0) {
            freshManager();
        } else {
            addPhrase(L"en", L"CoefRunNo", L"Run No.");
            addPhrase(L"en", L"CoefComment", L"Comment");
            addPhrase(L"de", L"CoefRunNo", L"Lauf Nr.");
            addPhrase(L"de", L"CoefComment", round % 2 ? L"Kommentar" : L"CoefRunNo");
            addPhrase(L"de", L"TolHeaderLabel", L"TolHeaderLabel");
            addPhrase(L"fr", L"CoefMaterialBatch", L"\U0001D53Dmax");
        }
        const KvRunPtr run = makeRun();
        std::vector<KvCoefficientPtr>& list = run->coefficients();
        std::optional<RunCoefficientsByName> index(std::in_place, *run);
        std::optional<LiteralNameIndex> literalIndex(std::in_place, m_literal, list);
        const auto append = [&] {
            const KvCoefficientPtr made(new KvCoefficient);
            made->setLabel(any(pool));
            list.push_back(made);
        };
        for (std::size_t i = next(10); i > 0; --i)
            append();
        bool renamed = false;
        for (int step = 0; step < 60; ++step) {
            const std::wstring name = any(pool);
            const std::wstring other = any(pool);
            // The index's own missed phrases first: the other lookups ask for every id's phrase.
            ForgetMissedPhrases();
            const KvCoefficientPtr expectedIndexed = literalIndex->find(name);
            const std::vector<std::wstring> expectedIndexMissed = Missed();
            const KvCoefficientPtr indexed = index->find(name);
            const std::vector<std::wstring> indexMissed = Missed();
            const KvCoefficientPtr expected = m_literal.findByName(list, name);
            const bool expectedMatch = m_literal.nameMatches(name, other);
            const std::wstring expectedMatched = m_literal.translated(name);
            const std::wstring expectedText = m_literal.text(name);
            const std::vector<std::wstring> expectedMissed = Missed();

            const KvCoefficientPtr found = run->findCoefficientByName(name);
            const bool match = KvRun::coefficientNameMatches(name, other);
            const std::wstring matched = KvRun::matchedName(name);
            const std::wstring text = m_texts->phraseText(ZendalDataGuid(name));
            const std::string where = "round " + std::to_string(round) + " step " + std::to_string(step);
            EXPECT_EQ(found, expected) << where;
            EXPECT_EQ(indexed, expectedIndexed) << where;
            EXPECT_EQ(indexMissed, expectedIndexMissed) << where;
            EXPECT_EQ(match, expectedMatch) << where;
            EXPECT_EQ(matched, expectedMatched) << where;
            EXPECT_EQ(text, expectedText) << where;
            EXPECT_EQ(Missed(), expectedMissed) << where;
            if (::testing::Test::HasFailure())
                return;

            // A label renamed to the other form of its name is kept by the indexes until a phrase or the
            // language changes what that name is.
            const auto phrasesChanging = [&] {
                if (!renamed)
                    return;
                index.emplace(*run);
                literalIndex.emplace(m_literal, list);
                renamed = false;
            };
            switch (next(13)) {
            case 0:
                append();
                break;
            case 1:
                if (!list.empty())
                    list.resize(next(list.size()));
                break;
            case 2:
                phrasesChanging();
                addPhrase(any(codes), anyId(), any(pool));
                break;
            case 3:
                phrasesChanging();
                setText(any(codes), anyId(), any(pool));
                break;
            case 4:
                phrasesChanging();
                setLanguage(any(codes));
                break;
            case 5:
                phrasesChanging();
                replaceList(any(codes), anyId(), any(pool));
                break;
            case 6:
                // A label changed in place: an index is made again, as it answers only for the labels
                // it took.
                if (!list.empty()) {
                    list[next(list.size())]->setLabel(any(pool));
                    index.emplace(*run);
                    literalIndex.emplace(m_literal, list);
                }
                break;
            case 7:
                // The other form of the same name: a built-in id for its phrase, or the phrase for its id.
                if (!list.empty()) {
                    const KvCoefficientPtr& renamedOne = list[next(list.size())];
                    const std::wstring label = renamedOne->label();
                    std::wstring other = m_literal.translated(label);
                    for (const std::wstring& id : kIds)
                        if (other == label && id != label && m_literal.translated(id) == label)
                            other = id;
                    renamedOne->setLabel(other);
                    renamed = true;
                }
                break;
            case 10:
                // Made again for the same run, as at every computation of its results: what the last
                // index took is kept only for the labels still at their places.
                index.emplace(*run);
                literalIndex.emplace(m_literal, list);
                renamed = false;
                break;
            case 11:
                // Another coefficient of the same label, or of another, in the place of one.
                if (!list.empty()) {
                    const KvCoefficientPtr made(new KvCoefficient);
                    KvCoefficientPtr& replaced = list[next(list.size())];
                    made->setLabel(next(2) ? replaced->label() : any(pool));
                    replaced = made;
                    index.emplace(*run);
                    literalIndex.emplace(m_literal, list);
                    renamed = false;
                }
                break;
            default:
                append();
                append();
                break;
            }
        }
    }
}

// Two indexes of one run at once each answer for the list as it is; an index that outlives its run leaves
// nothing behind in it.
TEST_F(RunNameLookupsTest, IndexesOfOneRunAtOnceAndPastTheRun) {
    KvRunPtr run = makeRun();
    std::vector<KvCoefficientPtr>& list = run->coefficients();
    const auto labelled = [&list](const wchar_t* label) {
        const KvCoefficientPtr made(new KvCoefficient);
        made->setLabel(label);
        list.push_back(made);
        return made;
    };
    const KvCoefficientPtr first = labelled(L"Peak");
    std::optional<RunCoefficientsByName> outer(std::in_place, *run);
    EXPECT_EQ(outer->find(L"Peak"), first);
    {
        RunCoefficientsByName inner(*run);
        const KvCoefficientPtr second = labelled(L"Peak");
        EXPECT_EQ(inner.find(L"Peak"), second);
        EXPECT_EQ(outer->find(L"Peak"), second);
    }
    list.front()->setLabel(L"Break");
    RunCoefficientsByName again(*run);
    EXPECT_EQ(again.find(L"Break"), first);
    EXPECT_EQ(again.find(L"Peak"), list.back());
    outer.reset();
    RunCoefficientsByName last(*run);
    EXPECT_EQ(last.find(L"Break"), first);
    run.reset();
}

} // namespace
