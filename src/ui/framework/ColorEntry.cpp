/*
 * Gives the interface's virtual destructor its one definition.
 */
#include "ColorEntry.h"

ColorEntry::~ColorEntry() = default;
