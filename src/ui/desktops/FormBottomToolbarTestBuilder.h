#pragma once

#include "ZendalLayoutWindow.h"

#include <string>

// The bottom toolbar of the test builder's steps page: the step kinds, the coefficient lock and delete
// of an open data step's selected coefficient (case A) or the delete of the marked step (case B), and
// "Done". Empty without a current test.
class FormBottomToolbarTestBuilder : public ZendalLayoutWindow {
public:
    FormBottomToolbarTestBuilder() = default;
    FormBottomToolbarTestBuilder(int x, int y, int width, int height, std::wstring name);
    ~FormBottomToolbarTestBuilder() override;

    void build() override;
    Window createInstance() override;
};
