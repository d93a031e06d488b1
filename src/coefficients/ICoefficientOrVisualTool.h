#pragma once

#include <cstdint>
#include <string>

// The little records the graph code reads from a coefficient or a tool.
struct CoefficientValuePair {
    double first = 0.0;
    double second = 0.0;
    bool operator==(const CoefficientValuePair&) const = default;
};

// A place on the run curve: x distance, y load, z time, in base units.
struct CoefficientPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    bool operator==(const CoefficientPoint&) const = default;
};

// The colour of a result box; the last two members are kept for the graph code, never stored.
struct CoefficientColour {
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
    std::int32_t extra = 0;
    std::uint8_t extraByte = 0;
    bool operator==(const CoefficientColour&) const = default;
};

// What a graph asks of whatever it shows in a result box: a plain coefficient or a tool that owns
// several. The operations are in their fixed slot order; every default here is the neutral answer that
// a tool without coefficients gives. `KvCoefficient` answers them from its members, a tool by
// forwarding to its first coefficient. GUI thread only.
class ICoefficientOrVisualTool {
public:
    ICoefficientOrVisualTool() = default;
    ICoefficientOrVisualTool(const ICoefficientOrVisualTool&) = default;
    ICoefficientOrVisualTool& operator=(const ICoefficientOrVisualTool&) = default;

    // Identity and the data step
    virtual ~ICoefficientOrVisualTool();
    virtual std::int32_t getStepNo() const { return 0; }
    virtual std::wstring shortName() const { return {}; }
    virtual std::wstring longName() const { return {}; }
    // A coefficient is added by its caller (true); a tool adds its own coefficients (false).
    virtual bool attachToDataStep() { return false; }
    // A new default object of the same class; a tool has none.
    virtual ICoefficientOrVisualTool* clone() const { return nullptr; }

    // Pinned result and text boxes, percent of the plot
    virtual std::int32_t getInfoBoxDisplayRectanglePinned() const { return 0; }
    virtual void setInfoBoxDisplayRectanglePinned(std::int32_t) {}
    virtual double getPinnedInfoBoxLeftIndentPercent() const { return 0.0; }
    virtual void setPinnedInfoBoxLeftIndentPercent(double) {}
    virtual double getPinnedInfoBoxTopIndentPercent() const { return 0.0; }
    virtual void setPinnedInfoBoxTopIndentPercent(double) {}
    virtual double getPinnedTextBoxLeftIndentPercent() const { return 0.0; }
    virtual void setPinnedTextBoxLeftIndentPercent(double) {}
    virtual double getPinnedTextBoxTopIndentPercent() const { return 0.0; }
    virtual void setPinnedTextBoxTopIndentPercent(double) {}

    // Construction parameters drawn with the box
    virtual std::wstring getSlopeId() const { return {}; }
    virtual void setSlopeId(const std::wstring&) {}
    virtual std::wstring getSlopeId2() const { return {}; }
    virtual void setSlopeId2(const std::wstring&) {}
    virtual std::int32_t getLegLengthSamples() const { return 0; }
    virtual void setLegLengthSamples(std::int32_t) {}
    virtual std::int32_t getMarkupTextHeightRows() const { return 1; }
    virtual void setMarkupTextHeightRows(std::int32_t) {}

    // Value and graph interaction
    virtual bool isValueSet() const { return true; }
    virtual bool valueIsSet() const { return isValueSet(); }
    virtual bool isHighlighted() const { return false; }
    virtual bool isHitAt(double, double) const { return false; }
    virtual void setStateWord(std::int32_t) {}
    virtual std::int32_t getStateWord() const { return 0; }
    virtual void setLockedFromEditing(std::int32_t) {}
    virtual std::int32_t isLockedFromEditing() const { return 0; }
    virtual void setColour(const CoefficientColour&) {}
    virtual CoefficientColour colour() const { return {}; }
    virtual void setNote(const std::wstring&) {}
    virtual std::wstring note() const { return {}; }

    // Place on the curve
    virtual double getScopeStartIndex() const { return -1.0; }
    virtual double getScopeEndIndex() const { return -1.0; }
    virtual bool hasScopeStartIndex() const { return getScopeStartIndex() >= 0.0; }
    virtual bool hasScopeEndIndex() const { return getScopeEndIndex() >= 0.0; }
    virtual std::wstring pickerName() const { return shortName(); }

    // Multi-run tools and editing rights
    virtual bool isMultiRunTool() const { return false; }
    virtual bool isMultiRunAlgorithm() const { return false; }
    virtual bool isReadOnly() const { return (m_readOnly & 0xFF) != 0; }
    virtual void setReadOnly(bool readOnly) { m_readOnly = readOnly ? 1 : 0; }
    virtual bool isFixed() const { return isMultiRunTool() || isReadOnly(); }

    // Records the graph code keeps with the box
    virtual CoefficientValuePair firstValuePair() const { return {}; }
    virtual CoefficientValuePair secondValuePair() const { return {}; }
    virtual CoefficientPoint firstPoint() const { return {}; }
    virtual CoefficientPoint secondPoint() const { return {}; }
    virtual void releaseGraphResources() {}

    // Axes a curve-analysis result offers
    virtual bool hasInputAxis() const { return false; }
    virtual bool isPeakValleyOrPointResult() const { return false; }
    virtual bool offersLoadDistanceOrStressStrainAxes() const { return false; }
    virtual bool isOfToolKind() const { return false; }
    virtual bool offersLoadPerDistanceAxis() const { return false; }
    virtual bool offersStressPerStrainAxes() const { return false; }
    virtual bool offersRateAxes() const { return false; }

    // Graph kinds (axis codes) the box is drawn on
    virtual bool showsInBodyPasses(std::int32_t) const { return false; }
    virtual bool showsInMarkerPasses(std::int32_t) const { return false; }
    virtual bool showsInBoxPasses(std::int32_t) const { return false; }
    virtual bool hasToolForGraphKind(std::int32_t graphKind) const {
        return showsInBodyPasses(graphKind) || showsInMarkerPasses(graphKind) || showsInBoxPasses(graphKind);
    }
    virtual bool showsOnGraphKind(std::int32_t) const { return true; }

private:
    // Kept as a 32-bit word of which the low byte is the flag, as stored objects expect.
    std::int32_t m_readOnly = 0;
};
