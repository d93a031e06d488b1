#pragma once

#include "GrobAttachment.h"
#include "GrobPass.h"
#include "GrobVisitor.h"
#include "NimbralOSColor.h"
#include "NimbralOSFileForWriting.h"
#include "RectangularPrism.h"
#include "SmartCountedPtr.h"
#include "Vector3D.h"
#include "ZendalDataGuid.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ColorSettings;
class XMLElement;

namespace Vantrel::GraphicalObjects {

// The base of the program's graphical objects: a node of a tree of drawable parts with a key,
// attribute bits, a colour, a selected and a visible flag, one shared attachment and the components it
// owns. Deep operations act here and on the whole subtree, visiting the components from the last to
// the first unless said otherwise. An object's attributes meet a mask when they share a bit with it.
//
// A node owns its components: the delete operations and the destructor free them; removeComponent and
// removeDeep hand an object back to the caller. Saved as "grobType" and "grob" elements; readGrob
// rebuilds plain Grob objects only. GUI thread only.
class Grob {
public:
    using Attachment = SmartCountedPtr<GrobAttachment>;
    using Components = std::vector<std::unique_ptr<Grob>>;
    using ColourSettings = SmartCountedPtr<ColorSettings>;

    static constexpr double kNoHit = 1e12;

    // Id empty, attributes 1, the colour of "AppPartViewDefaultColor" (opaque), not selected, visible.
    Grob();
    Grob(const Grob&) = delete;
    Grob& operator=(const Grob&) = delete;
    virtual ~Grob();

    // Attributes, attachment and colour
    virtual void setAttributes(std::int32_t attributes) { m_attributes = attributes; }
    virtual void addAttributes(std::int32_t mask) { m_attributes |= mask; }
    virtual void clearAttributes(std::int32_t mask) { m_attributes &= ~mask; }
    virtual void addAttributesDeep(std::int32_t mask);
    virtual void clearAttributesDeep(std::int32_t mask);
    virtual void setAttachment(const Attachment& attachment) { m_attachment = attachment; }
    virtual void setColor(const NimbralOSColor& colour) { m_colour = colour; }
    virtual void setAttachmentDeep(const Attachment& attachment);
    virtual void setColorDeep(const NimbralOSColor& colour);

    // Selection and visibility
    virtual void setSelected(std::int32_t selected) { m_selected = selected; }
    virtual void setSelectedDeep(std::int32_t selected);
    virtual bool isAnySelected() const;
    virtual bool isVisible() const { return m_visible; }
    virtual void setVisible(bool visible) { m_visible = visible; }
    virtual void setVisibleDeep(bool visible);
    virtual std::int32_t selectedCount() const;

    // Hit search: the object of the subtree nearest to the point by the measure, the distance as the
    // answer (kNoHit for a hidden node, whose out pointer is then left alone). The search stops at the
    // first component closer than the threshold.
    virtual double nearestByFirstMeasure(const Vector3D& point, Grob*& nearest, double threshold);
    virtual double nearestBySecondMeasure(const Vector3D& point, Grob*& nearest, double threshold);

    // Components
    // Takes the object; an empty pointer is ignored.
    virtual void addComponent(std::unique_ptr<Grob> component);
    // Deletes the object when it is a component of this node; else nothing.
    virtual void deleteComponent(Grob* component);
    // Deletes every component of this node but the given one; an empty pointer does nothing.
    virtual void deleteComponentsExcept(Grob* kept);
    virtual void deleteComponents();
    // Clones of the marked objects (a marked object's subtree is not searched further) go to the target.
    virtual void copyMarkedInto(Grob& target, std::int32_t mask);
    // The marked objects themselves move to the target.
    virtual void moveMarkedInto(Grob& target, std::int32_t mask);
    // Takes the object out of this node's list and hands it back; empty when it is not there.
    virtual std::unique_ptr<Grob> removeComponent(Grob* component);
    // Adds every object of the list in order and empties the list.
    virtual void addComponents(Components& components);

    // Drawing: the base draws nothing itself.
    virtual void drawPass(std::int32_t value, GrobPass& pass);
    virtual void drawMarkedPass(std::int32_t value, GrobPass& pass);
    virtual double firstMeasure(const Vector3D& point);
    virtual double secondMeasure(const Vector3D& point);
    // An empty box extended by the box of every component.
    virtual Vantrel::Geometry::RectangularPrism boundingBox() const;

    // Deep removal: true when the object was found in the subtree and deleted.
    virtual bool deleteDeep(Grob* object);
    // The object taken out of the subtree without deleting it; empty when it is not there.
    virtual std::unique_ptr<Grob> removeDeep(Grob* object);
    virtual void propagateValue(std::int32_t value);

    // Walking, placement and the derived classes' hooks
    virtual void accept(GrobVisitor* visitor);
    virtual Vector3D position() const { return {}; }
    virtual Vector3D transformPoint(const Vector3D& point) const { return point; }
    virtual void propagateSecond(std::int32_t value);
    virtual void propagateThird(std::int32_t value);
    virtual bool lastPredicate() const { return false; }
    virtual bool anyOfLastPredicate() const;

    // XML form
    virtual std::wstring typeName() const { return L"Grob"; }
    virtual bool readHead(XMLElement* element);
    virtual bool readComponents(XMLElement* element);
    // The element must be a "grob" element; false when it, or its "id", "attributes" or "components",
    // is missing (what was read before stays).
    virtual bool read(XMLElement* element);
    virtual bool writeHead(const SmartCountedPtr<NimbralOSFileForWriting>& file);
    virtual bool writeComponents(const SmartCountedPtr<NimbralOSFileForWriting>& file);
    // "grobType" and "grob" elements; an empty file pointer throws BaseException.
    virtual bool write(const SmartCountedPtr<NimbralOSFileForWriting>& file);
    // A copy of the id, attributes, colour, selected and visible flags (no attachment) with clones of
    // the components in order.
    virtual std::unique_ptr<Grob> clone() const;

    // Plain state
    const ZendalDataGuid& id() const { return m_id; }
    void setId(const ZendalDataGuid& id) { m_id = id; }
    std::int32_t attributes() const { return m_attributes; }
    bool meets(std::int32_t mask) const { return (m_attributes & mask) != 0; }
    const NimbralOSColor& colour() const { return m_colour; }
    const Attachment& attachment() const { return m_attachment; }
    // A colour record that, when set, supplies the colour in place of the own one to the classes that
    // draw it; not cloned.
    const ColourSettings& colourSettings() const { return m_colourSettings; }
    void setColourSettings(const ColourSettings& settings) { m_colourSettings = settings; }
    std::int32_t selected() const { return m_selected; }
    const Components& components() const { return m_components; }

protected:
    void copyStateInto(Grob& copy) const;

private:
    using Measure = double (Grob::*)(const Vector3D&);
    using Search = double (Grob::*)(const Vector3D&, Grob*&, double);
    double nearestBy(const Vector3D& point, Grob*& nearest, double threshold, Search search, Measure measure);
    Components::iterator find(Grob* component);

    ZendalDataGuid m_id;
    std::int32_t m_attributes = 1;
    NimbralOSColor m_colour;
    ColourSettings m_colourSettings;
    Attachment m_attachment;
    std::int32_t m_selected = 0;
    bool m_visible = true;
    Components m_components;
};

// Builds the next object of a components list from the cursor: a "grobType" element at or after it
// naming "Grob", then the "grob" element after that, which is read. On success the cursor stands after
// the pair and the object is answered; any other type, or a failed read, answers nothing.
std::unique_ptr<Grob> readGrob(XMLElement*& cursor);

} // namespace Vantrel::GraphicalObjects
