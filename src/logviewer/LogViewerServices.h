#pragma once

#include "EditorLauncher.h"

#include <ctime>
#include <string>

namespace Vantrel::LogViewer {

// What the viewer needs of its surroundings: the clock for time stamps, the folder for its files and
// the editor. Tests put a double in its place.
class LogViewerServices {
public:
    virtual ~LogViewerServices() = default;

    virtual std::time_t now() const;
    // The viewer's own temporary folder, "<runtime folder>/vntlog" (mode 0700, like the runtime folder);
    // empty when it cannot be made safe.
    virtual std::string temporaryFolder() const;
    // Opens the file in the user's editor; false when the editor could not be started.
    virtual bool openInEditor(const std::string& path);
    // Collects editors that have ended.
    void reapEditors() { m_editor.reapFinished(); }

private:
    EditorLauncher m_editor;
};

} // namespace Vantrel::LogViewer
