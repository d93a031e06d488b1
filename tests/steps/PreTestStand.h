#pragma once

#include "DisplayFormatManager.h"
#include "DisplayFormatManagerSource.h"
#include "LoadsManager.h"
#include "TedsChips.h"
#include "ZendalInstanceSeam.h"

#include <string>

// What the first step of a test reads of the stand: the display formats and load settings fresh for the
// test, the current load cell "Cell500", and a connected load cell (model 12) unless the test says otherwise.
class PreTestStand {
public:
    PreTestStand() {
        connectLoadCell(true);
        loads.at(0)->setFieldText(L"CurLoadCell", L"Cell500");
    }
    ~PreTestStand() { ResetTedsChips(); }
    PreTestStand(const PreTestStand&) = delete;
    PreTestStand& operator=(const PreTestStand&) = delete;

    static void connectLoadCell(bool connected) {
        TedsTwoPages pages{};
        pages[3] = connected ? 3 : 0;
        DecodeBasicTeds(pages, 0);
    }
    std::wstring display(const wchar_t* item) { return formats.currentNotation()->fieldText(item); }
    void setDisplay(const wchar_t* item, const wchar_t* text) {
        formats.currentNotation()->setFieldText(item, text);
    }

    DisplayFormatManager formats;
    LoadsManager loads;

private:
    ZendalInstanceSeam<DisplayFormatManager>::Scoped m_useFormats{&formats};
    DisplayFormatManagerSource m_source;
    ZendalInstanceSeam<DisplayFormatSource>::Scoped m_useSource{&m_source};
    ZendalInstanceSeam<LoadsManager>::Scoped m_useLoads{&loads};
};
