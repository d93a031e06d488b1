#pragma once

#include "SmartCountedPtr.h"
#include "XmlTemplateBlock.h"

#include <string>
#include <vector>

using XmlTemplate = SmartCountedPtr<std::vector<XmlTemplateBlock>>;

// The XML results export's template: the file of that name in the data folder's "Settings" folder,
// enciphered like the settings file or plain, read up to its first 10,000,000 bytes. Its non-empty lines
// (each up to its first zero byte) go into blocks; a line holding both "|[" and "]|" closes its block
// with the text before the first "|[" as prefix, the text between as key and the text after the first
// "]|" as suffix. A "]|" before the first "|[" leaves the key as the rest after "|[". Lines after the
// last marker make a last block with empty texts. A file that cannot be opened gives no blocks. No
// main object throws BaseException "operator->() NULL PTR".
XmlTemplate LoadXmlTemplate(const std::wstring& fileName);
