/*
 * Implements a tree of graphical objects in which each node owns its components; a raw pointer
 * passed in merely identifies a node. State changes, searches, drawing passes and copies start at
 * a node and recurse through its components, many of them from the last to the first, so the order
 * of the list is part of the behaviour. A mask, tested with meets, chooses which nodes are copied,
 * moved or drawn in a pass. The XML form of a node is a grobType element followed by a grob
 * element, and readGrob takes such a pair apart in that order.
 */
#include "Grob.h"

#include "ShellAppSettings.h"
#include "XMLElement.h"
#include "XMLElementWriters.h"
#include "ZendalDataUnicodeString.h"

#include <algorithm>

namespace Vantrel::GraphicalObjects {

namespace {

std::int32_t IntegerText(const XMLElement& element) {
    return ZendalDataUnicodeString(element.text()).toInt();
}

// Calls the operation on every component, from the last to the first.
template <class Operation> void EachFromLast(const Grob::Components& components, Operation operation) {
    // The operation must not add to or remove from this list, as that would invalidate the
    // iterator. A component can be modified even through a const list, since unique_ptr does not
    // carry const over to what it holds.
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        operation(**it);
}

} // namespace

Grob::Grob() {
    m_colour = ShellAppSettings::instance().partViewDefaultColor();
    // These two are set whatever the settings' colour holds; reading the XML form later replaces
    // only red, green and blue.
    m_colour.m_transparency = 0;
    m_colour.m_none = false;
}

Grob::~Grob() = default;

Grob::Components::iterator Grob::find(Grob* component) {
    return std::find_if(m_components.begin(), m_components.end(),
                        [component](const std::unique_ptr<Grob>& held) { return held.get() == component; });
}

// ---- attributes, attachment and colour

void Grob::addAttributesDeep(std::int32_t mask) {
    addAttributes(mask);
    EachFromLast(m_components, [mask](Grob& c) { c.addAttributesDeep(mask); });
}

void Grob::clearAttributesDeep(std::int32_t mask) {
    clearAttributes(mask);
    EachFromLast(m_components, [mask](Grob& c) { c.clearAttributesDeep(mask); });
}

void Grob::setAttachmentDeep(const Attachment& attachment) {
    setAttachment(attachment);
    EachFromLast(m_components, [&attachment](Grob& c) { c.setAttachmentDeep(attachment); });
}

void Grob::setColorDeep(const NimbralOSColor& colour) {
    setColor(colour);
    EachFromLast(m_components, [&colour](Grob& c) { c.setColorDeep(colour); });
}

// ---- selection and visibility

void Grob::setSelectedDeep(std::int32_t selected) {
    setSelected(selected);
    EachFromLast(m_components, [selected](Grob& c) { c.setSelectedDeep(selected); });
}

bool Grob::isAnySelected() const {
    if (m_selected != 0)
        return true;
    return std::any_of(m_components.rbegin(), m_components.rend(),
                       [](const std::unique_ptr<Grob>& c) { return c->isAnySelected(); });
}

void Grob::setVisibleDeep(bool visible) {
    setVisible(visible);
    EachFromLast(m_components, [visible](Grob& c) { c.setVisibleDeep(visible); });
}

std::int32_t Grob::selectedCount() const {
    std::int32_t count = m_selected != 0 ? 1 : 0;
    for (const std::unique_ptr<Grob>& component : m_components)
        count += component->selectedCount();
    return count;
}

// ---- hit search

double Grob::nearestBy(const Vector3D& point, Grob*& nearest, double threshold, Search search,
                       Measure measure) {
    // A hidden node takes its whole subtree out of the search. `nearest` is then left as it was,
    // so callers have to go by the distance.
    if (!isVisible())
        return kNoHit;
    nearest = nullptr;
    double best = kNoHit;
    for (auto it = m_components.rbegin(); it != m_components.rend(); ++it) {
        Grob* found = nullptr;
        const double distance = ((**it).*search)(point, found, threshold);
        if (distance < best) {
            nearest = found;
            // The first component under the threshold ends the search, even if a later one would
            // be nearer. With a threshold of 5 and distances of 8, 3 and 1, counted from the last
            // component, 8 is kept as the best so far, 3 is returned at once and 1 is never
            // measured.
            if (distance < threshold)
                return distance;
            best = distance;
        }
    }
    // The node's own shape is measured only when no component came under the threshold, and the
    // strict comparison gives a tie to the component. A node that measures kNoHit never becomes
    // the nearest itself.
    const double own = (this->*measure)(point);
    if (own < best) {
        nearest = this;
        best = own;
    }
    return best;
}

double Grob::nearestByFirstMeasure(const Vector3D& point, Grob*& nearest, double threshold) {
    return nearestBy(point, nearest, threshold, &Grob::nearestByFirstMeasure, &Grob::firstMeasure);
}

double Grob::nearestBySecondMeasure(const Vector3D& point, Grob*& nearest, double threshold) {
    return nearestBy(point, nearest, threshold, &Grob::nearestBySecondMeasure, &Grob::secondMeasure);
}

// ---- components

void Grob::addComponent(std::unique_ptr<Grob> component) {
    if (component)
        m_components.push_back(std::move(component));
}

void Grob::deleteComponent(Grob* component) {
    const auto found = find(component);
    if (found != m_components.end())
        m_components.erase(found);
}

void Grob::deleteComponentsExcept(Grob* kept) {
    if (!kept)
        return;
    std::erase_if(m_components, [kept](const std::unique_ptr<Grob>& c) { return c.get() != kept; });
}

void Grob::deleteComponents() {
    // Popped one at a time so that the components are destroyed from last to first; clear()
    // promises no order.
    while (!m_components.empty())
        m_components.pop_back();
}

void Grob::copyMarkedInto(Grob& target, std::int32_t mask) {
    // By index: the target may be this node, which then grows while it is walked.
    const std::size_t count = m_components.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The reference stays good while the target grows, even if that is this node: the list
        // moves its pointers, not the objects they own. A marked component is cloned whole, so its
        // own components are not examined separately.
        Grob& component = *m_components[i];
        if (component.meets(mask))
            target.addComponent(component.clone());
        else
            component.copyMarkedInto(target, mask);
    }
}

void Grob::moveMarkedInto(Grob& target, std::int32_t mask) {
    // Going backwards, taking out one component leaves the lower indices in place. It also
    // reverses the order: marked components A, B, C are appended to the target as C, B, A.
    for (std::size_t i = m_components.size(); i-- > 0;) {
        if (i >= m_components.size())
            continue;
        Grob* const component = m_components[i].get();
        if (component->meets(mask)) {
            if (&target == this)
                continue;
            target.addComponent(removeComponent(component));
        } else {
            component->moveMarkedInto(target, mask);
        }
    }
}

std::unique_ptr<Grob> Grob::removeComponent(Grob* component) {
    const auto found = find(component);
    if (found == m_components.end())
        return nullptr;
    // Moved out before the erase, which then drops an empty entry; erasing first would destroy the
    // component.
    std::unique_ptr<Grob> taken = std::move(*found);
    m_components.erase(found);
    return taken;
}

void Grob::addComponents(Components& components) {
    for (std::unique_ptr<Grob>& component : components)
        addComponent(std::move(component));
    // Moving has left null pointers in the caller's list, and this clears them away.
    components.clear();
}

// ---- drawing

void Grob::drawPass(std::int32_t value, GrobPass& pass) {
    // Components that meet the mask are passed over here with everything below them;
    // drawMarkedPass is what reaches them.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        if (!m_components[i]->meets(pass.m_mask))
            m_components[i]->drawPass(value, pass);
    }
}

void Grob::drawMarkedPass(std::int32_t value, GrobPass& pass) {
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Grob& component = *m_components[i];
        if (component.meets(pass.m_mask))
            component.drawPass(value, pass);
        component.drawMarkedPass(value, pass);
    }
    if (meets(pass.m_mask))
        drawPass(value, pass);
}

double Grob::firstMeasure(const Vector3D&) {
    return kNoHit;
}

double Grob::secondMeasure(const Vector3D&) {
    return kNoHit;
}

Vantrel::Geometry::RectangularPrism Grob::boundingBox() const {
    // The node adds no extent of its own, so without components the answer is a default prism.
    Vantrel::Geometry::RectangularPrism box;
    EachFromLast(m_components, [&box](const Grob& c) { box.extendBy(c.boundingBox()); });
    return box;
}

// ---- deep removal

bool Grob::deleteDeep(Grob* object) {
    // Each component is compared before its subtree is searched. The node itself is not compared,
    // so asking it to delete itself answers false.
    for (std::size_t i = m_components.size(); i-- > 0;) {
        if (m_components[i].get() == object) {
            deleteComponent(object);
            return true;
        }
        if (m_components[i]->deleteDeep(object))
            return true;
    }
    return false;
}

std::unique_ptr<Grob> Grob::removeDeep(Grob* object) {
    for (std::size_t i = m_components.size(); i-- > 0;) {
        if (m_components[i].get() == object)
            return removeComponent(object);
        if (std::unique_ptr<Grob> taken = m_components[i]->removeDeep(object))
            return taken;
    }
    return nullptr;
}

void Grob::propagateValue(std::int32_t value) {
    EachFromLast(m_components, [value](Grob& c) { c.propagateValue(value); });
}

// ---- walking and hooks

void Grob::accept(GrobVisitor* visitor) {
    if (!visitor)
        return;
    visitor->visit(*this);
    EachFromLast(m_components, [visitor](Grob& c) { c.accept(visitor); });
}

// This and propagateThird go from the first component to the last, the reverse of propagateValue.
void Grob::propagateSecond(std::int32_t value) {
    for (const std::unique_ptr<Grob>& component : m_components)
        component->propagateSecond(value);
}

void Grob::propagateThird(std::int32_t value) {
    for (const std::unique_ptr<Grob>& component : m_components)
        component->propagateThird(value);
}

bool Grob::anyOfLastPredicate() const {
    if (lastPredicate())
        return true;
    return std::any_of(m_components.rbegin(), m_components.rend(),
                       [](const std::unique_ptr<Grob>& c) { return c->anyOfLastPredicate(); });
}

// ---- XML form

bool Grob::readHead(XMLElement* element) {
    XMLElement* found = nullptr;
    if (!element || !element->findSibling(L"id", found))
        return false;
    m_id.fromWideString(found->text());
    if (!element->findSibling(L"attributes", found))
        return false;
    m_attributes = IntegerText(*found);
    // The colour parts are optional: a missing one leaves the node's present value, whereas a
    // missing id or attributes element fails the read.
    if (element->findSibling(L"red", found))
        m_colour.m_red = IntegerText(*found);
    if (element->findSibling(L"green", found))
        m_colour.m_green = IntegerText(*found);
    if (element->findSibling(L"blue", found))
        m_colour.m_blue = IntegerText(*found);
    return true;
}

bool Grob::readComponents(XMLElement* element) {
    XMLElement* list = nullptr;
    if (!element || !element->findSibling(L"components", list))
        return false;
    XMLElement* cursor = list->firstChild();
    while (cursor) {
        // Each success moves the cursor past the pair just read. Null comes at the end of the list
        // but also for an entry that cannot be read; either way the components read so far stay
        // and the answer is true.
        std::unique_ptr<Grob> component = readGrob(cursor);
        if (!component)
            break;
        addComponent(std::move(component));
    }
    return true;
}

bool Grob::read(XMLElement* element) {
    if (!element || !element->nameEquals(L"grob"))
        return false;
    if (!readHead(element->firstChild()))
        return false;
    return readComponents(element->firstChild());
}

bool Grob::writeHead(const SmartCountedPtr<NimbralOSFileForWriting>& file) {
    // Selection, visibility, transparency and the none flag are not written, so a node read back
    // has a new node's values for them.
    XMLWriteString(file, L"id", m_id.toWideString());
    XMLWriteInt(file, L"attributes", m_attributes);
    XMLWriteInt(file, L"red", m_colour.m_red);
    XMLWriteInt(file, L"green", m_colour.m_green);
    XMLWriteInt(file, L"blue", m_colour.m_blue);
    return true;
}

bool Grob::writeComponents(const SmartCountedPtr<NimbralOSFileForWriting>& file) {
    file->writeWideLine(L"<components>");
    bool written = true;
    for (const std::unique_ptr<Grob>& component : m_components) {
        // The first failure ends the list, yet the closing tag is still written, so the element
        // stays paired.
        if (!component->write(file)) {
            written = false;
            break;
        }
    }
    file->writeWideLine(L"</components>");
    return written;
}

bool Grob::write(const SmartCountedPtr<NimbralOSFileForWriting>& file) {
    XMLWriteString(file, L"grobType", typeName());
    file->writeWideLine(L"<grob>");
    const bool written = writeHead(file) && writeComponents(file);
    file->writeWideLine(L"</grob>");
    return written;
}

void Grob::copyStateInto(Grob& copy) const {
    copy.m_id = m_id;
    copy.m_attributes = m_attributes;
    copy.m_colour = m_colour;
    copy.m_selected = m_selected;
    copy.m_visible = m_visible;
    // Components are appended, so the copy has to start without any; each is cloned together with
    // its own subtree.
    for (const std::unique_ptr<Grob>& component : m_components) {
        if (component)
            copy.addComponent(component->clone());
    }
}

std::unique_ptr<Grob> Grob::clone() const {
    auto copy = std::make_unique<Grob>();
    copyStateInto(*copy);
    return copy;
}

std::unique_ptr<Grob> readGrob(XMLElement*& cursor) {
    XMLElement* type = nullptr;
    if (!cursor || !cursor->findSibling(L"grobType", type))
        return nullptr;
    if (type->text() != L"Grob")
        return nullptr;
    auto grob = std::make_unique<Grob>();
    // The siblings run grobType, grob, grobType, grob, so the cursor steps from the type to its
    // grob and, after a good read, to whatever follows. If the read fails, the cursor has already
    // left the place where the caller set it.
    cursor = type->nextSibling();
    if (!grob->read(cursor))
        return nullptr;
    cursor = cursor->nextSibling();
    return grob;
}

} // namespace Vantrel::GraphicalObjects
