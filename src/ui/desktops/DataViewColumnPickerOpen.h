#pragma once

// True while the data view's column picker is open: the main screen's toolbars then build nothing.
// The big center panel sets and clears it; false at start. GUI thread only.
bool DataViewColumnPickerOpen();
void SetDataViewColumnPickerOpen(bool open);
