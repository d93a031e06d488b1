/*
 * Answers which chooser the dialogs use and records each installation with the place it was made.
 */
#include "FileChooser.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"
#include "ZenityFileChooser.h"

namespace {
FileChooser* gInstalledFileChooser = nullptr;
}

FileChooser& FileChooser::current() {
    if (FileChooser* fake = ZendalInstanceSeam<FileChooser>::override())
        return *fake;
    if (gInstalledFileChooser)
        return *gInstalledFileChooser;
    // Made on the first call that gets this far and kept until the program ends, so the returned
    // reference stays valid.
    static ZenityFileChooser desktop;
    return desktop;
}

namespace {

const ZendalSeamRegistry::Declaration kFileChooserSeam(
    "FileChooser", [] { return gInstalledFileChooser != nullptr; }, ZendalSeamRegistry::Default::Real);

} // namespace

void FileChooser::install(FileChooser* chooser, std::source_location where) {
    gInstalledFileChooser = chooser;
    kFileChooserSeam.recordInstall(where);
}
