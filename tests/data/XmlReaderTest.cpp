#include "XMLElement.h"
#include "CasePrinting.h"
#include "ZendiXML.h"

#include <gtest/gtest.h>

#include <memory>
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

Parsed Parse(const std::u16string& text) {
    const std::u16string document = Document(text);
    ZendiXML reader(document.data(), static_cast<std::int32_t>(document.size()));
    XMLElement* const tree = reader.parse();
    Parsed parsed;
    parsed.status = reader.status();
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

INSTANTIATE_TEST_SUITE_P(Table, XmlReaderCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.title); });

TEST(XmlReader, ReportsWhereTheInputWentWrong) {
    const Parsed parsed = Parse(u"<r>\r\n<a>1</a>\r\n<b>2</c>\r\n</r>");
    EXPECT_EQ(parsed.root, nullptr);
    EXPECT_EQ(parsed.status.result, ZendiXMLResult::MismatchedClosingTag);
    EXPECT_EQ(parsed.status.line, 3);
    EXPECT_GT(parsed.status.offset, 14);
    EXPECT_NE(parsed.status.describe().find(L"line 3"), std::wstring::npos);
}

TEST(XmlReader, RefusesOverlongTagsAndDeepNesting) {
    const std::u16string longName(ZendiXML::kMaxTagLength + 1, u'n');
    EXPECT_EQ(Parse(u"<r><" + longName + u">1</" + longName + u"></r>").status.result,
              ZendiXMLResult::TagTooLong);
    const std::u16string okName(ZendiXML::kMaxTagLength, u'n');
    EXPECT_EQ(Parse(u"<r><" + okName + u">1</></r>").status.result, ZendiXMLResult::Complete);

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
    EXPECT_EQ(parsed.root->lastSibling(), nullptr);

    XMLElement* found = nullptr;
    ASSERT_TRUE(first->findSibling(L"b", found));
    EXPECT_EQ(found->text(), L"2");
    ASSERT_TRUE(found->findSibling(L"a", found));
    EXPECT_EQ(found->text(), L"3");
    EXPECT_FALSE(first->findSibling(L"c", found));
    EXPECT_EQ(found->text(), L"3"); // untouched when not found

    XMLElement unnamed;
    EXPECT_TRUE(unnamed.nameEquals(L""));
    EXPECT_FALSE(unnamed.nameEquals(L"a"));
    unnamed.setText(L"&lt;x&gt;");
    EXPECT_EQ(unnamed.text(), L"<x>");

    parsed.root->deleteChildren();
    EXPECT_EQ(parsed.root->firstChild(), nullptr);
}

} // namespace
