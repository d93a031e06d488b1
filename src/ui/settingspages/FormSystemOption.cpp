/*
 * Posts the exit event when the page is left with its flag set, and names the two columns, every
 * column but 0 getting the second heading.
 */
#include "FormSystemOption.h"

#include "LayoutCodes.h"
#include "TarvishProduct.h"

void FormSystemOption::onClose() {
    if (exitOnClose)
        TarvishProduct::instance().postMessage(ZendalDataGuid(L"Exit"), LayoutCode::kEvent, {}, {}, {}, {},
                                               {});
}

std::wstring FormSystemOption::columnHeader(int column) {
    return ZendiTextManager::instance().phraseText(
        ZendalDataGuid(column == 0 ? L"NameOption" : L"NameEnabled"));
}
