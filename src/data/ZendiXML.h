#pragma once

#include "XMLElement.h"
#include "XMLTreeStorage.h"

#include <cstdint>
#include <string>
#include <string_view>

// How the last parse ended, and where the input went wrong.
enum class ZendiXMLResult {
    Complete,           // the root was closed
    Partial,            // the input ended before the root was closed; the elements closed so far are kept
    Empty,              // no token at all
    CutAfterOpeningTag, // the input ended right after an opening tag
    MismatchedClosingTag,
    ClosingTagWithoutOpen,
    TagTooLong,
    NestedTooDeep,
};

struct ZendiXMLStatus {
    ZendiXMLResult result = ZendiXMLResult::Empty;
    std::int64_t offset = 0; // code units from the start of the input, the byte-order mark included
    std::int64_t line = 0;   // 1-based; 0 for a complete parse

    bool failed() const { return result != ZendiXMLResult::Complete && result != ZendiXMLResult::Partial; }
    std::wstring describe() const;
};

// One token: the text before a tag and the tag itself (what stands between "<" and ">"). The views stay
// valid until the next token is read.
struct ZendiXMLToken {
    std::u16string_view tag;
    std::u16string_view text;
};

// The reader of all the program's XML: elements and text only, the five standard entities, UTF-16 in.
// It reads a whole document from a buffer whose first code unit is the byte-order mark, and never reads
// outside that buffer. The buffer is not changed and must outlive the parse (not the tree).
class ZendiXML {
public:
    static constexpr std::size_t kMaxTagLength = 1023;
    static constexpr std::size_t kMaxOpenElements = 256;

    ZendiXML() = default;
    ZendiXML(const char16_t* buffer, std::int32_t count);
    virtual ~ZendiXML() = default;

    ZendiXML(const ZendiXML&) = delete;
    ZendiXML& operator=(const ZendiXML&) = delete;

    // White space is skipped, then the text runs to the next "<" and the tag to the next ">"; the text
    // keeps its trailing white space. False at the end of the input or inside an unterminated tag.
    virtual bool nextToken(ZendiXMLToken& token);
    // The root of the tree (children in reverse order; see restoreOrder), or null. The caller owns it.
    virtual XMLElement* parse();
    // Reverses every sibling chain of the tree, children included; gives the first element.
    virtual XMLElement* restoreOrder(XMLElement* element);

    const ZendiXMLStatus& status() const { return m_status; }

protected:
    // Where the next token starts, for the status of a failure.
    virtual std::int64_t inputOffset() const { return m_position; }
    virtual std::int64_t inputLine() const;
    // A tag longer than kMaxTagLength stops the input; the parse then fails.
    void noteTagTooLong() { m_tagTooLong = true; }
    bool tagTooLong() const { return m_tagTooLong; }

private:
    class Brackets;
    class OpenElements;

    // The next token from the read position; its text keeps the blanks it starts with.
    [[gnu::always_inline]] bool readToken(Brackets& brackets, ZendiXMLToken& token);
    // The parse over the tokens `next` gives. With kViewsStay the tokens' views last the whole parse
    // (they point into the buffer), so names are compared where they stand.
    template <bool kViewsStay, class Next> XMLElement* parseTokens(Next&& next);
    XMLElement* fail(ZendiXMLResult result, OpenElements& open);
    void finish(ZendiXMLResult result);
    // Whether the wide name equals the UTF-16 units.
    bool sameName(std::wstring_view name, std::u16string_view units);

    const char16_t* m_units = nullptr;
    std::int32_t m_count = 0;
    std::int32_t m_position = 0;
    bool m_tagTooLong = false;
    ZendiXMLStatus m_status;
    std::wstring m_scratch;
};

// UTF-16 units to wide text (surrogate pairs joined, a lone surrogate becomes U+FFFD), appended to out.
void AppendUtf16AsWide(std::wstring& out, std::u16string_view units);
// The same into room for units.size() wide units; gives the count written. `ampersand` tells whether
// the units hold one.
std::size_t WidenUtf16(wchar_t* out, std::u16string_view units, bool& ampersand);
