#pragma once

// The speed, or the speed limit in force (the motion settings' MaxVelocity) when the speed is above it
// or no number.
double SpeedWithinLimit(double speed);
