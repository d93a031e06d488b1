#pragma once

#include <source_location>

// Maps a direction angle of a graph through the stand's position frame. The hardware folder above
// installs the real mapping at start-up; until then the angle is only brought into [0, 2 pi).
class AngleMapping {
public:
    virtual ~AngleMapping() = default;

    // The angle in radians mapped into result, a value in [0, 2 pi).
    virtual void transformAngle(double angle, double& result) const;

    // A test double first, else the installed mapping, else the plain one.
    static const AngleMapping& instance();
    // Null goes back to the plain mapping. The mapping must outlive its use.
    static void install(const AngleMapping* mapping,
                        std::source_location where = std::source_location::current());
};
