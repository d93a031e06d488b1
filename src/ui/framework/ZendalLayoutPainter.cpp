/*
 * Defines the painter interface's virtual destructor out of line, with default behaviour.
 */
#include "ZendalLayoutPainter.h"

ZendalLayoutPainter::~ZendalLayoutPainter() = default;
