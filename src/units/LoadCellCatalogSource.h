#pragma once

#include <source_location>
#include <string>

// Where the display formatters and the load settings read the built-in load-cell catalogue: the key,
// the model name and the capacity texts of a row. The hardware subsystem installs the catalogue here at start-up; until then every row
// answers empty texts.
class LoadCellCatalogSource {
public:
    // The capacity columns of a row, one per load unit.
    enum class CapacityColumn { Newton, PoundForce, KilogramForce, GramForce, OunceForce };

    static constexpr int kRowCount = 49;
    static constexpr int kDefaultIndex = 20;

    LoadCellCatalogSource() = default;
    LoadCellCatalogSource(const LoadCellCatalogSource&) = delete;
    LoadCellCatalogSource& operator=(const LoadCellCatalogSource&) = delete;
    virtual ~LoadCellCatalogSource();

    // Row indexes lie in 0 to kRowCount - 1.
    virtual std::wstring key(int row) const;
    virtual std::wstring modelName(int row) const;
    virtual std::wstring capacityText(int row, CapacityColumn column) const;

    // The installed catalogue (a test double first, ZendalInstanceSeam), else the empty built-in one.
    static const LoadCellCatalogSource& current();
    static void install(const LoadCellCatalogSource* source,
                        std::source_location where = std::source_location::current());
};
