/*
 * Reads the template in one piece, then walks it line by line, collecting ordinary lines in an
 * open block until a marker line closes it. Blocks keep the file's order.
 */
#include "LoadXmlTemplate.h"

#include "AsciiParser.h"
#include "DataFolder.h"
#include "NimbralOSFileForReading.h"
#include "OSMainAccess.h"

#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr int kMaxTemplateBytes = 10'000'000;

bool IsMarkerLine(const std::string& line) {
    return line.size() >= 2 && line.find("|[") != std::string::npos && line.find("]|") != std::string::npos;
}

// For "a|[Key]|b" the prefix is "a", the key "Key" and the suffix "b". Both marks must be present,
// as IsMarkerLine checks, since the positions are used here without a test.
void TakeMarker(const std::string& line, XmlTemplateBlock& block) {
    const std::size_t open = line.find("|[");
    const std::size_t close = line.find("]|");
    block.prefix = line.substr(0, open);
    // A close before the open cannot end the key.
    block.coefficientName =
        close >= open + 2 ? line.substr(open + 2, close - open - 2) : line.substr(open + 2);
    block.suffix = line.substr(close + 2);
}

} // namespace

XmlTemplate LoadXmlTemplate(const std::wstring& fileName) {
    // Made before the file is opened, so a failed open returns an empty vector and not a null
    // pointer.
    XmlTemplate blocks(new std::vector<XmlTemplateBlock>());
    const SmartCountedPtr<NimbralOSFileForReading> file =
        OSMainAccess::current()->newFileForReading(ToAppDataPath(L"Settings\\" + fileName), true, true);
    if (!file || file->error() != 0)
        return blocks;
    // One read, so the cipher sees the file from its first block on.
    std::string content(kMaxTemplateBytes, '\0');
    const int read = file->read(content.data(), kMaxTemplateBytes, kMaxTemplateBytes);
    content.resize(read > 0 ? static_cast<std::size_t>(read) : 0);

    AsciiParser<char> parser(content.data(), content.size());
    XmlTemplateBlock block;
    while (const char* const text = parser.nextLine()) {
        // The length stops at the buffer's end even if the last line has no zero byte.
        const std::string line(text, strnlen(text, content.data() + content.size() - text));
        if (!IsMarkerLine(line)) {
            block.lines.push_back(line);
            continue;
        }
        TakeMarker(line, block);
        blocks->push_back(std::move(block));
        // A moved-from block has unspecified content, so a fresh one starts the next.
        block = XmlTemplateBlock();
    }
    if (!block.lines.empty())
        blocks->push_back(std::move(block));
    return blocks;
}
