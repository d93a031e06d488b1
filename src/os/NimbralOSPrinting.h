#pragma once

#include "NimbralOSDeviceContext.h"
#include "SmartCountedPtr.h"

// One printed document: beginDocument, then beginPage, drawing on deviceContext() and endPage for each
// page, then endDocument. The device context stays empty until a document has begun.
class NimbralOSPrinting {
public:
    NimbralOSPrinting() = default;
    NimbralOSPrinting(const NimbralOSPrinting&) = delete;
    NimbralOSPrinting& operator=(const NimbralOSPrinting&) = delete;
    virtual ~NimbralOSPrinting();

    virtual double printScale() const;
    virtual bool beginDocument();
    virtual bool beginPage();
    virtual void endPage();
    virtual void endDocument();

    int pageWidth() const { return m_pageWidth; }
    int pageHeight() const { return m_pageHeight; }
    const SmartCountedPtr<NimbralOSDeviceContext>& deviceContext() const { return m_deviceContext; }

protected:
    int m_pageWidth = 0;  // printer dots
    int m_pageHeight = 0; // printer dots
    SmartCountedPtr<NimbralOSDeviceContext> m_deviceContext;
};
