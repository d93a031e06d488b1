#include "FileChooser.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"
#include "ZenityFileChooser.h"

namespace {
FileChooser* gInstalled = nullptr;
}

FileChooser& FileChooser::current() {
    if (FileChooser* fake = ZendalInstanceSeam<FileChooser>::override())
        return *fake;
    if (gInstalled)
        return *gInstalled;
    static ZenityFileChooser desktop;
    return desktop;
}

namespace {

const ZendalSeamRegistry::Declaration kSeam(
    "FileChooser", [] { return gInstalled != nullptr; }, ZendalSeamRegistry::Default::Real);

} // namespace

void FileChooser::install(FileChooser* chooser, std::source_location where) {
    gInstalled = chooser;
    kSeam.recordInstall(where);
}
