/*
 * Defines the virtual destructor of the abstract sink, its one member with a body.
 */
#include "FormulaStoredFormSink.h"

FormulaStoredFormSink::~FormulaStoredFormSink() = default;
