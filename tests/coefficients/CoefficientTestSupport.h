#pragma once

#include "NimbralOSDataServices.h"
#include "NimbralOSXPFileForWriting.h"
#include "SmartCountedPtr.h"
#include "TempDataFolder.h"
#include "XMLElement.h"
#include "ZendalOSServices.h"
#include "ZendiTextConversion.h"
#include "ZendiXML.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// Keeps what goes to the debug log.
class DebugLogServices : public ZendalOSServices {
public:
    void writeDebugLog(const std::wstring& text) override { lines.push_back(text); }
    std::vector<std::wstring> lines;
};

// Real files in a fresh data folder, written through the operating-system layer's services, and the
// parsed tree of what was written.
class CoefficientFileTest : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        std::filesystem::create_directories(dataDir());
        m_previousServices = &ZendalOSServices::installed();
        ZendalOSServices::install(&m_services);
    }
    void TearDown() override {
        ZendalOSServices::install(m_previousServices);
        TempDataFolder::TearDown();
    }

    // Runs the writer on a new file and answers its bytes; `closed` tells whether the file was kept.
    std::string writeFile(const std::function<void(const SmartCountedPtr<NimbralOSFileForWriting>&)>& writer,
                          bool* closed = nullptr) {
        const std::string path = dataDir() + "/written.xml";
        auto* raw = new NimbralOSXPFileForWriting(Vantrel::Text::FromUtf8(path), false, false);
        SmartCountedPtr<NimbralOSFileForWriting> file(raw);
        writer(file);
        const bool kept = raw->close();
        if (closed)
            *closed = kept;
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The UTF-16LE bytes of a wide text, without byte-order mark.
    static std::string Utf16Bytes(const std::wstring& text) {
        const std::u16string units = Vantrel::Text::ToUtf16(text);
        std::string bytes;
        for (const char16_t unit : units) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
        return bytes;
    }

    // The first element of UTF-16LE bytes (no byte-order mark), parsed inside a root element; the tree
    // lives until the next parse.
    XMLElement* parse(const std::string& bytes) {
        std::u16string document = u"\xFEFF<root>";
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            document.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                     (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        document += u"</root>";
        ZendiXML reader(document.data(), static_cast<std::int32_t>(document.size()));
        m_tree.reset(reader.restoreOrder(reader.parse()));
        return m_tree ? m_tree->firstChild() : nullptr;
    }

private:
    NimbralOSDataServices m_services;
    ZendalOSServices* m_previousServices = nullptr;
    std::unique_ptr<XMLElement> m_tree;
};
