#pragma once

#include <string>
#include <vector>

// One block of an XML results template: its plain lines, then one field written between a prefix and a
// suffix. Narrow texts, as the template file holds them (UTF-8).
struct XmlTemplateBlock {
    std::vector<std::string> lines;
    std::string prefix;
    std::string suffix;
    std::string coefficientName;
};
