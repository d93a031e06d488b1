#pragma once

// The desktops' part of the start-up: the standard desktop as the window of the application's
// standard desktop state, the prompts of ask and sample steps, the Coordinator's one-field and
// overload-code prompts, the run report printer, and the tests view and toolbars that the Coordinator
// makes by class name. Called once by the main program and by the
// whole-program test, beside the other screens' installs.
void InstallDesktops();

// The setup menu and the users page as the parts the settings dispatcher makes, and the release of the
// menu's shared objects; part of InstallDesktops.
void InstallSetupMenuAndSecurityPage();
