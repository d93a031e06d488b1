#pragma once

// The end of the start-up: every seam the product must fill that is still at its test default is named
// in the main log ("Seam left at its default: NAME"), so a hook nobody installed shows there. Returns
// how many were named.
int LogSeamsLeftAtDefaults();
