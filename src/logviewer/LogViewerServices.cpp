#include "LogViewerServices.h"

#include "RuntimeFolder.h"

#include <stdexcept>

namespace Vantrel::LogViewer {

std::time_t LogViewerServices::now() const {
    return std::time(nullptr);
}

std::string LogViewerServices::temporaryFolder() const {
    // Not the shared /tmp: the viewer's files have fixed names there that another user could plant first.
    try {
        return Vantrel::Platform::RuntimeSubfolder("vntlog");
    } catch (const std::exception&) {
        return {};
    }
}

bool LogViewerServices::openInEditor(const std::string& path) {
    return m_editor.open(path) > 0;
}

} // namespace Vantrel::LogViewer
