/*
 * Replaces one stored label, ignores the XML element and reports success.
 */
#include "KvRunNoCoefficient.h"

bool KvRunNoCoefficient::readExtraXml(XMLElement*) {
    if (label() == L"Ausführen")
        setLabel(L"Probenummer");
    return true;
}
