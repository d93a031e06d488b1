#pragma once

#include "ZendalListView.h"

#include <string>

// A plain list of numbered cells ("row.column") under a header row, with a line below every row: the
// peer of the list benchmarks.
class NumberedListView : public ZendalListView {
public:
    struct Shape {
        int columns = 30;
        int columnWidth = 100;
        int rowHeight = 32;
        bool scrollIndicator = true;
    };
    NumberedListView(int rows, Shape shape) : m_rows(rows), m_shape(shape) {}

    int rowCount() override { return m_rows; }
    int columnCount() override { return m_shape.columns; }
    int columnWidth(int) override { return m_shape.columnWidth; }
    int rowHeight() override { return m_shape.rowHeight; }
    bool hasHeaderRow() override { return true; }
    bool hasLineBelow(int) override { return true; }
    bool showsScrollIndicator() override { return m_shape.scrollIndicator; }
    std::wstring columnHeader(int column) override { return L"Column " + std::to_wstring(column); }
    std::wstring cellText(int column, int row, int) override {
        return std::to_wstring(row) + L"." + std::to_wstring(column);
    }
    ListViewColour cellTextColour(int, int) override { return ListViewColour{}; }

private:
    int m_rows;
    Shape m_shape;
};
