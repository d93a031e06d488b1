#pragma once

// Puts the makers of the graph tools into the test's visual-tool makers by class name (at start-up).
void InstallVisualToolClassMakers();
