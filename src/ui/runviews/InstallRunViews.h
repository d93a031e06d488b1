#pragma once

// The run views' part of the start-up: the run list answers the selected run, its rows, its
// multiple-selection mode and its change counter to the folders below (RunViewsAccess, the run table's
// selection widgets and the Coordinator's run-table hooks); the data view answers the data-view model
// (its list view, cells, change counter and batch rows); the tolerance and statistics views answer
// their list views and the tolerance rows' coefficients; the list views print through ListViewPrinting;
// the column chooser is the centre panel's part "BuildAvailableDataViewColumns" and keeps the test
// editor's material-batch column. Called once by
// the main program and by the whole-program test, beside the other screens' installs.
void InstallRunViews();
