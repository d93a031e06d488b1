#pragma once

// True while the data view's column chooser is shown: the main screen's toolbars then build nothing.
// The big center panel sets and clears it; false at start. GUI thread only.
bool IsDataViewColumnChooserShown();
void SetDataViewColumnChooserShown(bool open);
