#pragma once

class FormulaTokenFactory;
class FormulaTokenRegistry;

// Adds the formula kinds that read the stand and the test (channels, dimensions, calc results,
// coefficients, input lines, TOL) to the registry that reads formula text and to the factory that the
// formula box and the stored form make tokens through. The program calls the first form once at
// start-up, before any formula is read; registering twice changes nothing.
void RegisterStandFormulaTokens();
void RegisterStandFormulaTokens(FormulaTokenRegistry& registry, FormulaTokenFactory& factory);
