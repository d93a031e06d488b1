#pragma once

#include <source_location>
#include <string>
#include <vector>

// The desktop's open, save and folder choosers behind one operation, so the file dialogs can be
// answered by a script in tests. The installed chooser is the desktop's (ZenityFileChooser) unless a
// test put a double in its place. GUI thread only; a chooser blocks until the operator has answered.
class FileChooser {
public:
    enum class Kind { Open, Save, Folder };
    enum class Outcome { Chosen, Cancelled, Failed };

    // One line of a dialog's filter: the text shown and its pattern ("*.csv").
    struct Filter {
        std::wstring m_text;
        std::wstring m_pattern;
    };

    struct Request {
        Kind m_kind = Kind::Open;
        std::wstring m_title;
        std::vector<Filter> m_filters;
        std::wstring m_initialFolder;
        // The name the chooser starts with (a save dialog's suggested file); may be empty.
        std::wstring m_initialName;
        bool m_multiple = false;
        bool m_confirmOverwrite = false;
    };

    struct Answer {
        Outcome m_outcome = Outcome::Failed;
        // Full paths, one per chosen file or the chosen folder.
        std::vector<std::wstring> m_paths;
        // Why the chooser failed, for the main log.
        std::wstring m_error;
    };

    FileChooser() = default;
    FileChooser(const FileChooser&) = delete;
    FileChooser& operator=(const FileChooser&) = delete;
    virtual ~FileChooser() = default;

    virtual Answer choose(const Request& request) = 0;

    // A test double first (ZendalInstanceSeam), else the installed one, else the desktop's.
    static FileChooser& current();
    // Null goes back to the desktop's chooser. The chooser must outlive its use.
    static void install(FileChooser* chooser, std::source_location where = std::source_location::current());
};
