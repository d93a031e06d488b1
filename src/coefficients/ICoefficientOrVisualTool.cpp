/*
 * Gives the interface's defaulted virtual destructor its one out-of-line definition.
 */
#include "ICoefficientOrVisualTool.h"

ICoefficientOrVisualTool::~ICoefficientOrVisualTool() = default;
