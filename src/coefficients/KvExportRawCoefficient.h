#pragma once

#include "KvParameterCoefficient.h"

// The raw-data export after each run: "ExportOverwrite" or "ExportAutoNumber" start one.
class KvExportRawCoefficient : public KvParameterCoefficient<KvExportRawCoefficient> {
public:
    static constexpr KvParameterIdentity kIdentity{
        L"KvExportRawCoefficient", L"CoefExportRaw", L"CoefExportRawFullName", L"No", L"ListIdExportRaw", 0};
};
