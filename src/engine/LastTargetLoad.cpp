/*
 * Hands every caller a reference to the same record, initially unset.
 */
#include "LastTargetLoad.h"

LastTargetLoadRecord& LastTargetLoad() {
    static LastTargetLoadRecord record;
    return record;
}
