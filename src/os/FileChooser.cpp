#include "FileChooser.h"

#include "ZendalInstanceSeam.h"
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

void FileChooser::install(FileChooser* chooser) {
    gInstalled = chooser;
}
