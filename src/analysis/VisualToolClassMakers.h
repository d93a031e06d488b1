#pragma once

// Puts the makers of the break, work, peak and valley tools into the test's visual-tool makers by
// class name (at start-up).
void InstallVisualToolClassMakers();
