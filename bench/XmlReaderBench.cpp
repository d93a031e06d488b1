// The XML reader parsing UTF-16 documents shaped like the settings file into its element tree (one of
// 10 MB, and one of the size of a settings file), beside two peers reading the same document as UTF-8,
// the encoding both read best: expat streaming it, and pugixml building its tree. Each reports bytes per
// second of its own input; the ratio benchmarks time all three in the same iterations so that machine
// noise cancels out, and give our time over each peer's.
#include "XMLElement.h"
#include "ZendiTextConversion.h"
#include "ZendiXML.h"

#include <benchmark/benchmark.h>
#include <expat.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr std::size_t kLargeDocumentBytes = 10 * 1000 * 1000;
// A settings file of a stand with a few dozen managers of records.
constexpr std::size_t kSettingsFileBytes = 400 * 1000;

// Managers of records of fields, one element per line, as the program writes them, up to the given size
// in UTF-16 bytes.
std::wstring MakeDocument(std::size_t documentBytes) {
    std::wstring text = L"<vantrelSettings>\r\n<header>\r\n<fileVersion>10117</fileVersion>\r\n</header>\r\n"
                        L"<settings>\r\n";
    int manager = 0;
    while (text.size() * 2 < documentBytes) {
        text += L"<manager" + std::to_wstring(manager) + L">\r\n<moduleVersion>3</moduleVersion>\r\n";
        for (int record = 0; record < 50; ++record) {
            text += L"<record>\r\n<moduleVersion>3</moduleVersion>\r\n";
            text += L"<cId><data>Record " + std::to_wstring(record) + L"</data>\r\n</cId>\r\n";
            text += L"<cName><data>Name &lt;" + std::to_wstring(manager) +
                    L"&gt; &amp; more</data>\r\n"
                    L"<controlType>3</controlType>\r\n<maxLen>64</maxLen>\r\n</cName>\r\n";
            text += L"<Value><data>1.250000000000</data>\r\n<controlType>1</controlType>\r\n"
                    L"<listId>UnitsDistance</listId>\r\n</Value>\r\n";
            text += L"<Empty></Empty>\r\n";
            text += L"</record>\r\n";
        }
        text += L"</manager" + std::to_wstring(manager) + L">\r\n";
        ++manager;
    }
    text += L"</settings>\r\n</vantrelSettings>\r\n";
    return text;
}

// What a parse must find in a document: its elements, the decoded texts of the elements without children,
// and every decoded character between tags (what a streaming parser hands on, line ends included).
struct Content {
    std::size_t elements = 0;
    std::size_t leafTextUnits = 0;
    std::size_t allTextUnits = 0;
    bool operator==(const Content&) const = default;
};

// Counted from the text as written: one element per start tag; an entity and a line end are one character.
Content CountContent(const std::wstring& text) {
    Content content;
    bool afterStartTag = false;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == L'<') {
            const bool endTag = text[at + 1] == L'/';
            content.elements += endTag ? 0 : 1;
            afterStartTag = !endTag;
            at = text.find(L'>', at) + 1;
            continue;
        }
        const std::size_t next = text.find(L'<', at);
        // What follows the root element is no element's text.
        if (next == std::wstring::npos)
            break;
        std::size_t units = 0;
        for (std::size_t unit = at; unit < next; ++unit, ++units) {
            if (text[unit] == L'&')
                unit = text.find(L';', unit);
            // A parser hands a line end on as one "\n".
            if (text[unit] == L'\r' && unit + 1 < next && text[unit + 1] == L'\n')
                ++unit;
        }
        content.allTextUnits += units;
        if (afterStartTag && text[next + 1] == L'/')
            content.leafTextUnits += units;
        at = next;
    }
    return content;
}

struct Documents {
    std::u16string utf16; // byte-order mark first, as read from a file
    std::string utf8;
    Content content;
};

Documents MakeDocuments(std::size_t documentBytes) {
    const std::wstring text = MakeDocument(documentBytes);
    return Documents{u"\xFEFF" + Vantrel::Text::ToUtf16(text), Vantrel::Text::ToUtf8(text), CountContent(text)};
}

// 0: the 10 MB document; 1: the settings file.
const Documents& TheDocuments(std::int64_t which) {
    static const Documents large = MakeDocuments(kLargeDocumentBytes);
    static const Documents settings = MakeDocuments(kSettingsFileBytes);
    return which == 0 ? large : settings;
}

// The allocator defers merging the small blocks a parse freed to the next large request, which would be
// the next parser's; one large request at the end of each parse bills every parser for its own.
template <class Input> std::size_t Settled(std::size_t (*parse)(const Input&), const Input& input) {
    const std::size_t result = parse(input);
    void* const large = std::malloc(64 * 1024);
    benchmark::DoNotOptimize(large);
    std::free(large);
    return result;
}

// Each parse answers 0 when the document did not parse.
std::size_t ParseOurs(const std::u16string& units) {
    ZendiXML reader(units.data(), static_cast<std::int32_t>(units.size()));
    std::unique_ptr<XMLElement> root(reader.restoreOrder(reader.parse()));
    if (!root || reader.status().result != ZendiXMLResult::Complete)
        return 0;
    return root->firstChild() ? 1 : 0;
}

void AddContent(const XMLElement& element, Content& content) {
    ++content.elements;
    if (!element.firstChild())
        content.leafTextUnits += element.textView().size();
    for (const XMLElement* child = element.firstChild(); child; child = child->nextSibling())
        AddContent(*child, content);
}

// Each check parses once outside the timing; null when the parser found the document's content.
const char* CheckOurs(const Documents& documents) {
    ZendiXML reader(documents.utf16.data(), static_cast<std::int32_t>(documents.utf16.size()));
    const std::unique_ptr<XMLElement> root(reader.restoreOrder(reader.parse()));
    if (!root || reader.status().result != ZendiXMLResult::Complete)
        return "our reader did not parse the document";
    Content content;
    AddContent(*root, content);
    content.allTextUnits = documents.content.allTextUnits;
    return content == documents.content ? nullptr : "our reader's tree holds other elements or texts";
}

struct ExpatCounts {
    std::size_t elements = 0;
    std::size_t textUnits = 0;
};

// False when expat did not parse the document.
bool CountWithExpat(const std::string& bytes, ExpatCounts& counts) {
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &counts);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char*, const XML_Char**) { ++static_cast<ExpatCounts*>(data)->elements; },
        [](void*, const XML_Char*) {});
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char*, int length) {
        static_cast<ExpatCounts*>(data)->textUnits += static_cast<std::size_t>(length);
    });
    const XML_Status status = XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
    XML_ParserFree(parser);
    return status == XML_STATUS_OK;
}

std::size_t ParseExpat(const std::string& bytes) {
    ExpatCounts counts;
    return CountWithExpat(bytes, counts) ? counts.elements : 0;
}

std::size_t ParsePugixml(const std::string& bytes) {
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        return 0;
    return document.first_child() ? 1 : 0;
}

const char* CheckExpat(const Documents& documents) {
    ExpatCounts counts;
    if (!CountWithExpat(documents.utf8, counts))
        return "expat did not parse the document";
    return counts.elements == documents.content.elements && counts.textUnits == documents.content.allTextUnits
               ? nullptr
               : "expat saw other elements or texts";
}

void AddContent(const pugi::xml_node& element, Content& content) {
    ++content.elements;
    if (!element.first_child() || element.first_child().type() == pugi::node_pcdata) {
        const std::string text = element.child_value();
        content.leafTextUnits += Vantrel::Text::FromUtf8(text).size();
    }
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            AddContent(child, content);
}

const char* CheckPugixml(const Documents& documents) {
    pugi::xml_document document;
    if (!document.load_buffer(documents.utf8.data(), documents.utf8.size(), pugi::parse_default,
                              pugi::encoding_utf8))
        return "pugixml did not parse the document";
    Content content;
    AddContent(document.document_element(), content);
    content.allTextUnits = documents.content.allTextUnits;
    return content == documents.content ? nullptr : "pugixml's tree holds other elements or texts";
}

// The time this thread ran: on a machine shared with other work, time spent waiting for a processor
// would otherwise fall on whichever parser happened to be running.
struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<ThreadClock>;
    static time_point now() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return time_point(duration(static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec));
    }
};

// One parser alone, in bytes per second of its own input; it stops unless it finds the document's content
// before the timing and parses it every time.
template <class Input, std::size_t (*Parse)(const Input&), Input Documents::*Text,
          const char* (*Check)(const Documents&)>
void BM_Alone(benchmark::State& state) {
    const Documents& documents = TheDocuments(state.range(0));
    const Input& input = documents.*Text;
    if (const char* const wrong = Check(documents)) {
        state.SkipWithError(wrong);
        return;
    }
    for (auto _ : state) {
        if (Settled(Parse, input) == 0) {
            state.SkipWithError("the document did not parse");
            return;
        }
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * input.size() * sizeof(typename Input::value_type)));
}

// The three parsers in each iteration; the counters give each one's rate and ours' time over each peer's
// (the goal beside pugixml, which also builds a tree: at most 1.5).
void BM_OursOverPeers(benchmark::State& state) {
    const Documents& documents = TheDocuments(state.range(0));
    double oursSeconds = 0;
    double expatSeconds = 0;
    double pugixmlSeconds = 0;
    using Clock = ThreadClock;
    const auto secondsOf = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    };
    for (const auto check : {CheckOurs, CheckExpat, CheckPugixml}) {
        if (const char* const wrong = check(documents)) {
            state.SkipWithError(wrong);
            return;
        }
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        const std::size_t ours = Settled(ParseOurs, documents.utf16);
        const auto oursDone = Clock::now();
        const std::size_t expat = Settled(ParseExpat, documents.utf8);
        const auto expatDone = Clock::now();
        const std::size_t pugixml = Settled(ParsePugixml, documents.utf8);
        const auto pugixmlDone = Clock::now();
        oursSeconds += secondsOf(start, oursDone);
        expatSeconds += secondsOf(oursDone, expatDone);
        pugixmlSeconds += secondsOf(expatDone, pugixmlDone);
        if (ours == 0 || expat != documents.content.elements || pugixml == 0) {
            state.SkipWithError("a parser did not read the whole document");
            return;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    const double utf16Bytes = static_cast<double>(documents.utf16.size() * 2);
    state.counters["ours_MBps"] = utf16Bytes * runs / oursSeconds / 1e6;
    state.counters["expat_MBps"] = documents.utf8.size() * runs / expatSeconds / 1e6;
    state.counters["pugixml_MBps"] = documents.utf8.size() * runs / pugixmlSeconds / 1e6;
    state.counters["over_expat"] = oursSeconds / expatSeconds;
    state.counters["over_pugixml"] = oursSeconds / pugixmlSeconds;
}

} // namespace

// Argument 0: the 10 MB document; 1: the settings file.
BENCHMARK(BM_Alone<std::u16string, ParseOurs, &Documents::utf16, CheckOurs>)
    ->Name("BM_ZendiXML")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Alone<std::string, ParseExpat, &Documents::utf8, CheckExpat>)
    ->Name("BM_Expat")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Alone<std::string, ParsePugixml, &Documents::utf8, CheckPugixml>)
    ->Name("BM_Pugixml")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursOverPeers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
