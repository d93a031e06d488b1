// A stored coefficient on arbitrary input: the first byte picks a class of the factory, the rest is
// UTF-16 XML whose root is handed to readXml as the "coefficient" element. Reading must never crash or
// read past the tree, whatever the element lacks, and what was read must be answerable.
#include "CreateCoefficientByClassName.h"
#include "XMLElement.h"
#include "ZendiXML.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const auto rows = CoefficientFactoryRows();
    KvCoefficientPtr coefficient = CreateCoefficientByClassName(rows[data[0] % rows.size()].className);
    if (!coefficient)
        coefficient = KvCoefficientPtr(new KvCoefficient);

    // Exactly the units of the input in their own allocation, so any read past them is caught.
    const std::size_t count = (size - 1) / 2;
    std::unique_ptr<char16_t[]> units(new char16_t[count ? count : 1]);
    if (count)
        std::memcpy(units.get(), data + 1, count * 2);
    ZendiXML reader(units.get(), static_cast<std::int32_t>(count));
    const std::unique_ptr<XMLElement> root(reader.restoreOrder(reader.parse()));
    if (!root)
        return 0;

    coefficient->readXml(root.get());
    volatile std::size_t seen = coefficient->label().size() + coefficient->valueDisplayText().size();
    for (std::int32_t index = 0; index < coefficient->scopeCount(); ++index) {
        const KvScopePtr scope = coefficient->getScope(index);
        seen = seen +
               static_cast<std::size_t>(scope->boundType() + scope->stepNumber() + scope->isRunEndBound());
    }
    for (std::int32_t index = 0; index < coefficient->toleranceCount(); ++index)
        seen = seen + coefficient->getTolerance(index)->toWideString().size();
    seen = seen + static_cast<std::size_t>(coefficient->anchorReferenceCount() + coefficient->isUndefined());
    (void)seen;
    return 0;
}
