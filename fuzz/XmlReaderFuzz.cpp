// The XML reader on arbitrary UTF-16 input: it must end every parse without reading outside its
// buffer, and the trees it builds must be walkable and freed.
#include "XMLElement.h"
#include "ZendiXML.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::size_t Walk(const XMLElement* element, int depth) {
    std::size_t count = 0;
    for (; element; element = element->nextSibling()) {
        count += 1 + element->name().size() + element->text().size();
        if (depth < 300)
            count += Walk(element->firstChild(), depth + 1);
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Exactly the units of the input in their own allocation, so any read past them is caught.
    const std::size_t count = size / 2;
    std::unique_ptr<char16_t[]> units(new char16_t[count ? count : 1]);
    if (count)
        std::memcpy(units.get(), data, count * 2);

    ZendiXML reader(units.get(), static_cast<std::int32_t>(count));
    XMLElement* const tree = reader.parse();
    const ZendiXMLStatus status = reader.status();
    if ((tree == nullptr) != status.failed())
        __builtin_trap();
    const std::unique_ptr<XMLElement> root(reader.restoreOrder(tree));
    volatile std::size_t seen = Walk(root.get(), 0);
    (void)seen;
    (void)status.describe();

    // Entity decoding on the same units taken as one text.
    std::wstring text;
    AppendUtf16AsWide(text, std::u16string_view(units.get(), count));
    XMLElement element;
    element.setText(text);
    return 0;
}
