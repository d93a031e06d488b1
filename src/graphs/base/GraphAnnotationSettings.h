#pragma once

#include <string>

// [Graph] of the INI file for annotation boxes and labels, each read at its first use in a program run
// and kept until exit. GUI thread only.

// Half of "BoxWidth" (default "140"), truncated: the half width of a box in pixels.
int AnnotationBoxHalfWidth();
// The working font size of boxes, labels and axis labels, "FontSize" (default "20") until overwritten.
int GraphFontSize();
void SetGraphFontSize(int size);
// "FontSize" as read, kept apart from the working size so a scaled drawing can put it back.
int GraphFontSizeSetting();
// The smaller size of a label's tail: the working size less 4.
int GraphLabelFontSize();
// What a box shows for a value that is not defined: "XX.XXX" when undefined results fail, else nothing.
std::wstring UndefinedValueText();

// Drops the kept values, so the next use reads the file again. For tests.
void ForgetGraphAnnotationSettings();
