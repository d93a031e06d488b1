/*
 * Keeps one map from a seam's name to its question, its kind of default and its last installer.
 * Declarations fill the map, installs update the installer, and the listing functions ask the
 * questions afresh on each call.
 */
#include "ZendalSeamRegistry.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

struct Entry {
    std::function<bool()> isInstalled;
    ZendalSeamRegistry::Default byDefault = ZendalSeamRegistry::Default::TestsOnly;
    std::string installer;
};

// Made on first use: declarations of other files' statics reach it before main in any order.
std::map<std::string, Entry>& Entries() {
    static std::map<std::string, Entry> entries;
    return entries;
}

} // namespace

ZendalSeamRegistry::Declaration::Declaration(std::string name, std::function<bool()> isInstalled,
                                             Default byDefault)
    : m_name(std::move(name)) {
    // A second declaration under the same name finds the existing entry, replacing its question
    // and default but leaving its installer.
    Entry& entry = Entries()[m_name];
    entry.isInstalled = std::move(isInstalled);
    entry.byDefault = byDefault;
}

void ZendalSeamRegistry::Declaration::recordInstall(const std::source_location& where) const {
    Entry& entry = Entries()[m_name];
    // The empty-function test comes first because calling an empty std::function throws.
    entry.installer = entry.isInstalled && entry.isInstalled() ? where.function_name() : "";
}

std::vector<ZendalSeamRegistry::Seam> ZendalSeamRegistry::seams() {
    std::vector<Seam> all;
    // The map is sorted by key, which gives the list its order by name.
    for (const auto& [name, entry] : Entries())
        all.push_back({name, entry.byDefault, entry.isInstalled && entry.isInstalled(), entry.installer});
    return all;
}

std::vector<std::string> ZendalSeamRegistry::leftAtTestDefaults() {
    std::vector<std::string> names;
    for (const Seam& seam : seams()) {
        if (seam.byDefault == Default::TestsOnly && !seam.installed)
            names.push_back(seam.name);
    }
    return names;
}
