#pragma once

#include <functional>
#include <source_location>
#include <string>
#include <vector>

// Which seams the product has filled. Each seam declares itself once, in its own source file, with a
// question that says whether something is installed in it now; its install records the function that
// called it. The product's start-up ends by asking which seams are still at the defaults that serve
// tests only, so a hook nobody installed shows in the log instead of failing silently (a button that does
// nothing, a key pad without keys). A seam whose default is already the product's own behaviour declares
// so and is never reported. GUI thread only; declarations run before `main`.
class ZendalSeamRegistry {
public:
    enum class Default {
        TestsOnly, // the default stands in until the product installs the real thing
        Real,      // the default is the product's own behaviour; installs are for test doubles
    };

    struct Seam {
        std::string name;
        Default byDefault = Default::TestsOnly;
        bool installed = false;
        // The function whose call installed it last; empty when none did.
        std::string installer;
    };

    // One seam's entry, kept as a static object of the seam's own source file.
    class Declaration {
    public:
        Declaration(std::string name, std::function<bool()> isInstalled,
                    Default byDefault = Default::TestsOnly);
        Declaration(const Declaration&) = delete;
        Declaration& operator=(const Declaration&) = delete;

        // Called by the seam's install, after it, with its caller's place; an install that left nothing
        // installed forgets the caller.
        void recordInstall(const std::source_location& where) const;

    private:
        std::string m_name;
    };

    // Every declared seam, by name.
    static std::vector<Seam> seams();
    // The names of the seams declared `TestsOnly` that have nothing installed, by name.
    static std::vector<std::string> leftAtTestDefaults();
};

// The question of a seam that is one slot of an owner's table of slots (`Get` answers the table):
// `ZendalSeamSlotFilled<&Pages::slots, &Pages::Slots::page>`.
template <auto Get, auto Slot> bool ZendalSeamSlotFilled() {
    return static_cast<bool>(Get().*Slot);
}
