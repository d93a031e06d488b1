#pragma once

#include "NimbralOSFileForWriting.h"
#include "SmartCountedPtr.h"
#include "XMLElement.h"
#include "ZendiTextConversion.h"
#include "ZendiXML.h"

#include <memory>
#include <string>

// A writing file that keeps the wide text written to it, escaping as the real file does, so a test can
// read back what an object wrote.
class MemoryWideFile : public NimbralOSFileForWriting {
public:
    void writeWide(const std::wstring& text) override { m_text += text; }
    void writeWideEscaped(const std::wstring& text) override {
        for (const wchar_t unit : text) {
            switch (unit) {
            case L'&':
                m_text += L"&amp;";
                break;
            case L'<':
                m_text += L"&lt;";
                break;
            case L'>':
                m_text += L"&gt;";
                break;
            case L'"':
                m_text += L"&quot;";
                break;
            case L'\'':
                m_text += L"&apos;";
                break;
            default:
                m_text += unit;
            }
        }
    }
    void writeWideLineEnd() override { m_text += L"\r\n"; }
    bool isGood() const override { return true; }

    std::wstring m_text;
};

// The tree of the written text wrapped in one root element; firstChild() is the first written element.
class WrittenTree {
public:
    explicit WrittenTree(const std::wstring& written) {
        const std::u16string document = u"\xFEFF" + Vantrel::Text::ToUtf16(L"<root>" + written + L"</root>");
        ZendiXML reader(document.data(), static_cast<std::int32_t>(document.size()));
        m_root.reset(reader.restoreOrder(reader.parse()));
    }
    XMLElement* root() const { return m_root.get(); }
    XMLElement* firstChild() const { return m_root ? m_root->firstChild() : nullptr; }

private:
    std::unique_ptr<XMLElement> m_root;
};
