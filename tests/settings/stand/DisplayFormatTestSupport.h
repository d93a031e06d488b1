#pragma once

#include "DisplayFormatManager.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

// A fresh display-format catalogue in place of the one instance for the length of each test.
class FreshDisplayFormats : public ::testing::Test {
protected:
    DisplayFormatManager m_formats;
    DisplayFormatManager::RecordPtr current() { return m_formats.at(0); }
    DisplayFormatManager::RecordPtr si() { return m_formats.at(1); }
    DisplayFormatManager::RecordPtr imperial() { return m_formats.at(2); }

private:
    ZendalInstanceSeam<DisplayFormatManager>::Scoped m_use{&m_formats};
};
