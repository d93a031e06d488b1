#pragma once

// The test builder's part of the start-up: adding a coefficient to the data step, the question whether
// the operator is editing a test, the coefficient being defined, the coefficient picker's entries (the
// graph's tool list), the definition view, the Coordinator's blank and template tests and its test-steps
// page, for the folders below. Called once by the main program and by the whole-program test, beside the
// other screens' installs.
void InstallTestBuilder();
