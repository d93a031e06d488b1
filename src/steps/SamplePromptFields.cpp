/*
 * Empties the four prompt lists together and creates their shared holder on first use.
 */
#include "SamplePromptFields.h"

void SamplePromptFields::clear() {
    keys.clear();
    labels.clear();
    values.clear();
    textTypes.clear();
}

SamplePromptFields& SamplePromptFields::instance() {
    static SamplePromptFields fields;
    return fields;
}
