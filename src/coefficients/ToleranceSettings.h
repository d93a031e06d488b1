#pragma once

// [Tolerances] of the INI file, each read at its first use in a program run and kept until exit.

// FailOnUndefined (default "1"): whether a result without a value fails when both limits are set.
bool IsFailOnUndefinedSetting();

// WarningPercent (default "0"): the warning band in percent of half the tolerance band; 0 or less
// gives no warnings.
double WarningPercentSetting();

// Drops both kept values, so the next use reads the file again. For tests.
void ForgetToleranceSettings();
