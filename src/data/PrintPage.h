#pragma once

#include <vector>

// One printed table page of a list view: a range of columns (both inclusive) over a block of rows.
class PrintPage {
public:
    int m_firstColumn = 0;
    int m_lastColumn = -1;
    // The list rows on the page, in order.
    std::vector<int> m_rows;
    int m_pageNumber = 0;
    // The statistics block follows the rows.
    bool m_withStatistics = false;
};
