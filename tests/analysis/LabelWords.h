#pragma once

#include "ZendalInstanceSeam.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"

#include <utility>

// English words for the phrases that default labels are made of, in a text manager of the test's own for
// as long as it lives, so that a label's words and its length can be checked.
class LabelWords {
public:
    LabelWords() {
        const SmartCountedPtr<ZendiTextLanguagePhraseList> english(
            new ZendiTextLanguagePhraseList(L"en", L"English"));
        for (const auto& [key, text] :
             {std::pair{L"SuperL", L"Load"}, std::pair{L"SuperD", L"Distance"}, std::pair{L"SuperT", L"Time"},
              std::pair{L"SuperStress", L"Stress"}, std::pair{L"SuperStrain", L"Strain"},
              std::pair{L"SuperAt", L"at"}, std::pair{L"SuperPeak", L"Peak"}, std::pair{L"SuperValley", L"Valley"},
              std::pair{L"SuperBreakDrop", L"Break"}, std::pair{L"SuperBreakRate", L"Break"},
              std::pair{L"SuperMin", L"Min"}, std::pair{L"SuperMax", L"Max"}, std::pair{L"SuperAvg", L"Average"},
              std::pair{L"SuperDelta", L"Delta"}, std::pair{L"SuperWork", L"Work"},
              std::pair{L"SuperEnvelope", L"Envelope"}})
            english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, text, L"")));
        m_texts.addLanguageList(english);
    }

private:
    ZendiTextManager m_texts;
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_use{&m_texts};
};
