#pragma once

#include "KvTest.h"

#include <string>

// New tests from nothing: the blank test (pre-test, data and post-test step) and the six built-in
// templates, each a pre-test template step, a generic template step holding the whole test's settings,
// a data step with the kind's results and their data-view columns, and a post-test step. Each replaces
// the current test at once; the test that was current is released, never saved. GUI thread only.

// The columns are left to the next save (the rebuild flag is set).
KvTestPtr CreateNewBlankTest();

void BuildLoadTemplateTest();
void BuildDistanceTemplateTest();
void BuildBreakTemplateTest();
void BuildCycleTemplateTest();
void BuildSpringCompressionTemplateTest();
void BuildSpringTensionTemplateTest();

// The Coordinator's command: "LoadTemplate", "DistanceTemplate", "BreakTemplate", "CycleTemplate",
// "SpringTemplateCompression", "SpringTemplateTension" build their template, "TestsStepsMode" the blank
// test; any other command changes nothing.
void BuildTemplateTestForCommand(const std::wstring& command);
