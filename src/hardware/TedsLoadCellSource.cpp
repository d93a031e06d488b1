/*
 * Answers with the chip's serial number through one static instance that outlives install().
 */
#include "TedsLoadCellSource.h"

#include "TedsChips.h"

std::int32_t TedsLoadCellSource::serialNumber() const {
    return LoadCellSerialNumber();
}

void TedsLoadCellSource::install() {
    static TedsLoadCellSource source;
    CurrentLoadCellSource::install(&source);
}
