/*
 * Runs the XML reader over UTF-16 text and compares the trees it builds with expected shapes.
 * Parse adds the byte-order mark, runs the reader, restores document order and hands over the tree
 * with its status; Shape flattens a tree into one string, so a single comparison covers names,
 * texts, nesting and order. A table fixes the answers for hand-written input. A second, plain
 * parser, LiteralParse, then serves as the yardstick for generated documents and for texts shifted
 * through the reader's blocks. The final test changes and deletes elements after the buffer is
 * gone.
 */
#include "XMLElement.h"
#include "CasePrinting.h"
#include "ZendiXML.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A document as the reader sees it: the byte-order mark, then the text.
std::u16string Document(const std::u16string& text) {
    return u"\xFEFF" + text;
}

struct Parsed {
    std::unique_ptr<XMLElement> root;
    ZendiXMLStatus status;
};

// The returned tree outlives both the local document and the reader, so elements must not depend
// on either once parsing is done.
Parsed Parse(const std::u16string& text) {
    const std::u16string document = Document(text);
    ZendiXML reader(document.data(), static_cast<std::int32_t>(document.size()));
    XMLElement* const tree = reader.parse();
    Parsed parsed;
    parsed.status = reader.status();
    // Bad input makes parse answer null, which restoreOrder has to pass through. From here the
    // unique_ptr owns the tree.
    parsed.root.reset(reader.restoreOrder(tree));
    return parsed;
}

std::vector<std::wstring> ChildNames(const XMLElement* element) {
    std::vector<std::wstring> names;
    for (const XMLElement* child = element->firstChild(); child; child = child->nextSibling())
        names.push_back(child->name());
    return names;
}

// The tree written out as name(children) or name=text, to compare whole shapes at once.
std::wstring Shape(const XMLElement* element) {
    if (!element)
        return L"null";
    // An element without children is written as a leaf, so a container that has lost its children
    // reads as "box=".
    if (!element->firstChild())
        return element->name() + L"=" + element->text();
    std::wstring shape = element->name() + L"(";
    for (const XMLElement* child = element->firstChild(); child; child = child->nextSibling())
        shape += Shape(child) + (child->nextSibling() ? L"," : L"");
    return shape + L")";
}

struct ParseCase {
    const char* title;
    std::u16string input;
    std::wstring shape;
    ZendiXMLResult result;
};
void PrintTo(const ParseCase& c, std::ostream* out) {
    PrintCase(c, out);
}

class XmlReaderCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(XmlReaderCases, GivesTheTreeOrNull) {
    const ParseCase& c = GetParam();
    const Parsed parsed = Parse(c.input);
    EXPECT_EQ(Shape(parsed.root.get()), c.shape);
    EXPECT_EQ(parsed.status.result, c.result) << parsed.status.describe();
}

// A wrong closing tag is judged by what it closes. Directly after a leaf's text it ruins the
// document, as in <a>1</b>; between the children of a container it is skipped, as </q> is. When
// the input ends between elements, the root comes back with its finished children and the status
// Partial; when it ends inside a leaf there is no tree.
const ParseCase kCases[] = {
    {"TwoLeavesInOrder", u"<settings><a>1</a><b>2</b></settings>\r\n", L"settings(a=1,b=2)",
     ZendiXMLResult::Complete},
    {"LeafClosedByOtherName", u"<settings><a>1</b></settings>", L"null",
     ZendiXMLResult::MismatchedClosingTag},
    {"CutAfterSecondOpeningTag", u"<settings><a>1</a><b>", L"null", ZendiXMLResult::CutAfterOpeningTag},
    {"CutAfterCompleteLeaf", u"<settings><a>1</a>", L"settings(a=1)", ZendiXMLResult::Partial},
    {"CutInsideText", u"<settings><a>1</a><b>2", L"null", ZendiXMLResult::CutAfterOpeningTag},
    {"CutInsideClosingTag", u"<settings><a>1</a></sett", L"settings(a=1)", ZendiXMLResult::Partial},
    {"OpenContainersBelowRootAreLost", u"<r><x><y>1</y></x><z><w>2</w>", L"r(x(y=1))",
     ZendiXMLResult::Partial},
    {"EmptyClosingTagClosesInnermost", u"<r><a>1</><b><c>2</c></></>", L"r(a=1,b(c=2))",
     ZendiXMLResult::Complete},
    {"ClosingTagOfAnotherElementIsSkipped", u"<r><b><c>2</c></q></b></r>", L"r(b(c=2))",
     ZendiXMLResult::Complete},
    {"ClosingTagFirst", u"</r>", L"null", ZendiXMLResult::ClosingTagWithoutOpen},
    {"NothingButText", u"just text", L"null", ZendiXMLResult::Empty},
    {"EmptyInput", u"", L"null", ZendiXMLResult::Empty},
    {"UnterminatedTag", u"<settings", L"null", ZendiXMLResult::Empty},
    {"LeafAsRoot", u"<only>x</only><ignored>1</ignored>", L"only=x", ZendiXMLResult::Complete},
    {"ContainerTextIsDropped", u"<r>lost<a>1</a>lost too</r>", L"r(a=1)", ZendiXMLResult::Complete},
    {"LeadingBlanksGoTrailingStay", u"<r><a> \t\r\n x  </a></r>", L"r(a=x  )", ZendiXMLResult::Complete},
    {"EntitiesDecoded", u"<r><a>&lt;x&gt; &amp; &quot;&apos;</a></r>", L"r(a=<x> & \"')",
     ZendiXMLResult::Complete},
    {"UnknownEntityKept", u"<r><a>a&b &copy; &lt</a></r>", L"r(a=a&b &copy; &lt)", ZendiXMLResult::Complete},
    {"SurrogatePair", u"<r><a>\xD83D\xDE00</a></r>", L"r(a=\U0001F600)", ZendiXMLResult::Complete},
};

// The title becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, XmlReaderCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.title); });

TEST(XmlReader, ReportsWhereTheInputWentWrong) {
    const Parsed parsed = Parse(u"<r>\r\n<a>1</a>\r\n<b>2</c>\r\n</r>");
    EXPECT_EQ(parsed.root, nullptr);
    EXPECT_EQ(parsed.status.result, ZendiXMLResult::MismatchedClosingTag);
    EXPECT_EQ(parsed.status.line, 3);
    // The faulty <b> starts at unit 16 counting the byte-order mark and at 15 without it, so an
    // offset above 14 lies on the third line either way.
    EXPECT_GT(parsed.status.offset, 14);
    EXPECT_NE(parsed.status.describe().find(L"line 3"), std::wstring::npos);
}

TEST(XmlReader, RefusesOverlongTagsAndDeepNesting) {
    const std::u16string longName(ZendiXML::kMaxTagLength + 1, u'n');
    EXPECT_EQ(Parse(u"<r><" + longName + u">1</" + longName + u"></r>").status.result,
              ZendiXMLResult::TagTooLong);
    const std::u16string okName(ZendiXML::kMaxTagLength, u'n');
    // The empty closing tag matters: in a named one the slash counts towards the tag's length, as
    // LiteralParse counts it, and would take it one over the limit.
    EXPECT_EQ(Parse(u"<r><" + okName + u">1</></r>").status.result, ZendiXMLResult::Complete);

    // Exactly as many containers as may be open at once. A leaf inside them takes no place of its
    // own and still fits; one more <e> does not. The containers are left unclosed, hence Partial
    // and not Complete.
    std::u16string deep;
    for (std::size_t i = 0; i < ZendiXML::kMaxOpenElements; ++i)
        deep += u"<e>";
    EXPECT_EQ(Parse(deep + u"<leaf>1</leaf>").status.result, ZendiXMLResult::Partial);
    EXPECT_EQ(Parse(deep + u"<e><leaf>1</leaf>").status.result, ZendiXMLResult::NestedTooDeep);
}

TEST(XmlReader, ReadsNothingWithoutABufferAndNeverPastItsCount) {
    ZendiXML none;
    EXPECT_EQ(none.parse(), nullptr);
    // The count ends the input even when the buffer goes on.
    const std::u16string document = Document(u"<r><a>1</a></r>");
    // Eight units end right after the leaf's text, before its closing tag, although the buffer
    // goes on with it.
    ZendiXML cut(document.data(), 8); // mark, "<r><a>1"
    EXPECT_EQ(cut.parse(), nullptr);
    EXPECT_EQ(cut.status().result, ZendiXMLResult::CutAfterOpeningTag);
}

TEST(XmlElement, SiblingsChildrenAndLookup) {
    const Parsed parsed = Parse(u"<r><a>1</a><b>2</b><a>3</a></r>");
    XMLElement* const first = parsed.root->firstChild();
    EXPECT_EQ(ChildNames(parsed.root.get()), (std::vector<std::wstring>{L"a", L"b", L"a"}));
    EXPECT_EQ(parsed.root->lastChild()->text(), L"3");
    EXPECT_EQ(first->lastSibling()->text(), L"3");
    // With no sibling after it an element answers null, not itself.
    EXPECT_EQ(parsed.root->lastSibling(), nullptr);

    XMLElement* found = nullptr;
    ASSERT_TRUE(first->findSibling(L"b", found));
    EXPECT_EQ(found->text(), L"2");
    // The search runs forward from b and so finds the second a, with text 3. The call starts from
    // the old value of found and then overwrites it.
    ASSERT_TRUE(found->findSibling(L"a", found));
    EXPECT_EQ(found->text(), L"3");
    EXPECT_FALSE(first->findSibling(L"c", found));
    EXPECT_EQ(found->text(), L"3"); // untouched when not found

    XMLElement unnamed;
    EXPECT_TRUE(unnamed.nameEquals(L""));
    EXPECT_FALSE(unnamed.nameEquals(L"a"));
    // setText decodes entities just as parsing does, so callers pass escaped text.
    unnamed.setText(L"&lt;x&gt;");
    EXPECT_EQ(unnamed.text(), L"<x>");

    parsed.root->deleteChildren();
    // The link has to go together with the children, or the next walk over the tree would reach
    // freed elements.
    EXPECT_EQ(parsed.root->firstChild(), nullptr);
}

// The reader as the steps describe it, one code unit at a time, building name(children)/name=text shapes
// directly: the reader must give the same shape for every input.
struct LiteralNode {
    std::wstring name;
    // Stays empty for containers, whose loose text is dropped.
    std::wstring text;
    std::vector<std::unique_ptr<LiteralNode>> children; // in document order
};

// Writes the same notation as Shape, so equal strings mean equal trees; a change to one has to be
// made in both.
std::wstring LiteralShape(const LiteralNode* node) {
    if (!node)
        return L"null";
    if (node->children.empty())
        return node->name + L"=" + node->text;
    std::wstring shape = node->name + L"(";
    for (std::size_t i = 0; i < node->children.size(); ++i)
        shape += LiteralShape(node->children[i].get()) + (i + 1 < node->children.size() ? L"," : L"");
    return shape + L")";
}

// Decodes in a single pass: after a match the position jumps behind the whole reference, so a
// decoded character is not read again. &amp;amp; gives & and then the plain text amp;, together
// &amp;.
std::wstring LiteralDecode(const std::u16string& units) {
    std::wstring wide;
    AppendUtf16AsWide(wide, units);
    std::wstring out;
    const std::pair<std::wstring, wchar_t> entities[] = {
        {L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&amp;", L'&'}, {L"&quot;", L'"'}, {L"&apos;", L'\''}};
    for (std::size_t at = 0; at < wide.size();) {
        bool matched = false;
        for (const auto& [reference, character] : entities) {
            // Near the end compare sees fewer characters than the reference has and reports a
            // difference, so a cut "&lt" is kept as plain text.
            if (wide.compare(at, reference.size(), reference) == 0) {
                out += character;
                at += reference.size();
                matched = true;
                break;
            }
        }
        if (!matched)
            out += wide[at++];
    }
    return out;
}

std::wstring LiteralParse(const std::u16string& document) {
    std::size_t at = 1; // past the byte-order mark
    bool tooLong = false;
    // Reads one step: blanks skipped, text up to the next <, then the tag up to its >. Blanks go
    // only in front of the text, so those behind it stay. False means that the input ended before
    // a whole tag was read, or that the tag was too long.
    const auto next = [&](std::u16string& tag, std::u16string& text) {
        while (at < document.size() && (document[at] == u' ' || document[at] == u'\t' || document[at] == u'\r' ||
                                        document[at] == u'\n'))
            ++at;
        text.clear();
        while (at < document.size() && document[at] != u'<')
            text += document[at++];
        if (at >= document.size())
            return false;
        ++at;
        tag.clear();
        while (at < document.size() && document[at] != u'>')
            tag += document[at++];
        if (at >= document.size())
            return false;
        if (tag.size() > ZendiXML::kMaxTagLength) {
            // The flag tells an overlong tag from a plain end of input. Without it, partial()
            // would answer the tree read so far instead of null.
            tooLong = true;
            at = document.size();
            return false;
        }
        ++at;
        return true;
    };
    const auto wide = [](const std::u16string& units) {
        std::wstring text;
        AppendUtf16AsWide(text, units);
        return text;
    };
    std::u16string tag, text;
    if (!next(tag, text))
        return L"null";
    // Containers not yet closed, outermost first. A container enters its parent's children only on
    // closing, so one still open at the end is lost: after <r><x><y>1</y></x><z><w>2</w> the root
    // holds x alone.
    std::vector<std::unique_ptr<LiteralNode>> open;
    // Needs an open container; both callers have returned before this if there is none.
    const auto linkInto = [&](std::unique_ptr<LiteralNode> node) { open.back()->children.push_back(std::move(node)); };
    const auto partial = [&]() -> std::wstring { return tooLong ? L"null" : LiteralShape(open.front().get()); };
    // On entry to a round, tag holds a tag that has been read but not handled. Each path that goes
    // on must leave the next such tag there.
    for (;;) {
        if (!tag.empty() && tag[0] == u'/') {
            if (open.empty())
                return L"null";
            const std::wstring name = wide(tag.substr(1));
            // An empty name closes the innermost container. Another container's name closes
            // nothing and the tag is skipped.
            if (name.empty() || name == open.back()->name) {
                std::unique_ptr<LiteralNode> closed = std::move(open.back());
                open.pop_back();
                // The closed container was the root: parsing ends here and whatever follows is
                // ignored.
                if (open.empty())
                    return LiteralShape(closed.get());
                linkInto(std::move(closed));
            }
            if (!next(tag, text))
                return partial();
            continue;
        }
        // Copied before the next read overwrites tag.
        const std::wstring name = wide(tag);
        if (!next(tag, text))
            return L"null";
        // What follows an opening tag decides its kind: another opening tag makes it a container,
        // a closing tag a leaf. The new tag is left in place for the next round, hence no read
        // before continue.
        if (tag.empty() || tag[0] != u'/') {
            if (open.size() >= ZendiXML::kMaxOpenElements)
                return L"null";
            open.push_back(std::make_unique<LiteralNode>(LiteralNode{name, L"", {}}));
            continue;
        }
        // A leaf is stricter than a container: a wrong closing name gives up the whole document.
        const std::wstring closeName = wide(tag.substr(1));
        if (!closeName.empty() && closeName != name)
            return L"null";
        auto leaf = std::make_unique<LiteralNode>(LiteralNode{name, LiteralDecode(text), {}});
        if (open.empty())
            return LiteralShape(leaf.get());
        linkInto(std::move(leaf));
        if (!next(tag, text))
            return partial();
    }
}

// Documents of random pieces: tags that match, mismatch or are empty, entities whole and broken,
// blanks, surrogates, and cuts anywhere.
std::u16string GeneratedDocument(std::uint32_t& state) {
    const auto next = [&state](std::uint32_t below) {
        // Unsigned arithmetic wraps, so a given state yields the same documents on any platform.
        // The shift drops the low bits, which repeat in short cycles in a generator of this kind.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    };
    const std::u16string names[] = {u"a", u"b", u"settings", u"\xD83D\xDE00x", u"", u"\xDC00"};
    const std::u16string texts[] = {u"1", u" \t\r\n x  ", u"&lt;x&gt;", u"&amp;&quot;&apos;", u"a&b", u"&lt",
                                    u"\xD83D", u"plain text of some length", u"&amp;amp;"};
    std::u16string document = u"\xFEFF";
    std::vector<std::u16string> open;
    const std::uint32_t pieces = 1 + next(40);
    for (std::uint32_t i = 0; i < pieces; ++i) {
        switch (next(6)) {
        case 0:
        case 1:
            open.push_back(names[next(std::size(names))]);
            document += u"<" + open.back() + u">";
            break;
        case 2:
            document += texts[next(std::size(texts))];
            break;
        case 3:
            if (!open.empty()) {
                document += u"</" + (next(5) == 0 ? names[next(std::size(names))] : open.back()) + u">";
                // Popped even when another name was written, and </> below pops nothing, so this
                // stack only roughly follows the real nesting. That does no harm: the expected
                // tree comes from LiteralParse.
                open.pop_back();
            }
            break;
        case 4:
            document += next(2) ? u"\r\n" : u"  ";
            break;
        default:
            document += u"</>";
            break;
        }
    }
    if (next(3) == 0)
        document.resize(1 + next(static_cast<std::uint32_t>(document.size())));
    return document;
}

TEST(XmlReader, GivesTheTreeOfTheLiteralReaderOnGeneratedDocuments) {
    std::uint32_t state = 2024;
    int complete = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::u16string document = GeneratedDocument(state);
        ZendiXML reader(document.data(), static_cast<std::int32_t>(document.size()));
        const std::unique_ptr<XMLElement> root(reader.restoreOrder(reader.parse()));
        ASSERT_EQ(Shape(root.get()), LiteralParse(document)) << "document " << i;
        complete += reader.status().result == ZendiXMLResult::Complete;
    }
    // Without this, a generator giving mostly broken input would pass by comparing null with null.
    EXPECT_GT(complete, 400); // the documents reach well-formed trees often enough to matter
}

// The reader takes the buffer in blocks; names and texts of every length, at every place in a block and
// right at the end of the buffer, read as the literal reader reads them.
TEST(XmlReader, ReadsNamesAndTextsAtEveryPlaceInItsBlocks) {
    const std::u16string pieces[] = {u"x", u"&amp;", u"\xD83D\xDE00", u"<", u">", u"&lt"};
    int checked = 0;
    for (std::size_t shift = 0; shift < 70; ++shift) {
        for (std::size_t length = 0; length < 20; ++length) {
            std::u16string name(1 + (shift + length) % 11, u'n');
            std::u16string text;
            while (text.size() < length)
                text += pieces[(shift + text.size()) % std::size(pieces)];
            const std::u16string whole = u"\xFEFF" + std::u16string(shift, u' ') + u"<r><" + name + u">" +
                                         text + u"</" + name + u"></r>";
            // Whole, and cut at each of the last units, so that names and texts end at the buffer's end.
            for (std::size_t cut = 0; cut < 12 && cut < whole.size(); ++cut) {
                const std::u16string document = whole.substr(0, whole.size() - cut);
                ZendiXML reader(document.data(), static_cast<std::int32_t>(document.size()));
                const std::unique_ptr<XMLElement> root(reader.restoreOrder(reader.parse()));
                ASSERT_EQ(Shape(root.get()), LiteralParse(document))
                    << "shift " << shift << ", length " << length << ", cut " << cut;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 10000);
}

TEST(XmlElement, ParsedElementsTakeNewNamesAndTextsAndOutliveTheirBuffer) {
    // Declared outside the block so that the tree remains when document and reader are destroyed
    // at its end.
    std::unique_ptr<XMLElement> root;
    {
        const std::u16string document = Document(u"<r><a>1</a><box><b>&amp;2</b><c>3</c></box><d>long text here</d></r>");
        ZendiXML reader(document.data(), static_cast<std::int32_t>(document.size()));
        root.reset(reader.restoreOrder(reader.parse()));
    }
    ASSERT_TRUE(root);
    XMLElement* const a = root->firstChild();
    XMLElement* const box = a->nextSibling();
    XMLElement* const d = box->nextSibling();
    EXPECT_EQ(d->text(), L"long text here");
    EXPECT_EQ(box->firstChild()->text(), L"&2");
    EXPECT_TRUE(box->nameEquals(L"box"));
    // The new name and text replace ones made by the parser; the element has to keep its own
    // copies and its place among its siblings.
    a->setName(L"a renamed beyond the short-string size");
    a->setText(L"&lt;new&gt;");
    EXPECT_EQ(a->name(), L"a renamed beyond the short-string size");
    EXPECT_TRUE(a->nameEquals(L"a renamed beyond the short-string size"));
    EXPECT_EQ(a->text(), L"<new>");
    XMLElement* found = nullptr;
    ASSERT_TRUE(a->findSibling(L"d", found));
    EXPECT_EQ(found, d);
    // Children deleted before the root, their made strings with them; the rest stays readable.
    EXPECT_EQ(box->firstChild()->name(), L"b");
    box->deleteChildren();
    EXPECT_EQ(box->firstChild(), nullptr);
    EXPECT_EQ(Shape(root.get()), L"r(a renamed beyond the short-string size=<new>,box=,d=long text here)");
}

} // namespace
