/*
 * Checks the Grob tree: spreading flags through it, owning and freeing its nodes, copying and
 * moving marked parts, searching for the nearest node, drawing in passes, and writing and reading
 * it as XML. Parents own their components through unique_ptr, so the tests keep raw pointers just
 * to name a node inside the tree. Attributes are bits matched against a mask, which steers both
 * the copying and the drawing. ProbeGrob makes lifetimes, distances and drawing order visible by
 * counting itself, answering a fixed distance and noting its passes.
 */
#include "Grob.h"
#include "MemoryWideFile.h"
#include "ShellAppSettings.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Vantrel::GraphicalObjects::Grob;
using Vantrel::GraphicalObjects::GrobPass;
using Vantrel::GraphicalObjects::readGrob;

namespace {

// Counts the objects alive, answers a fixed distance and records its drawing passes.
class ProbeGrob : public Grob {
public:
    // The counter is held by reference and is changed by the destructor too, so it has to outlive
    // the tree. Without a drawn list the passes are not recorded.
    ProbeGrob(int& alive, double distance = kNoHit, std::vector<const Grob*>* drawn = nullptr)
        : m_alive(alive), m_distance(distance), m_drawn(drawn) {
        ++m_alive;
    }
    ~ProbeGrob() override { --m_alive; }
    double firstMeasure(const Vector3D&) override { return m_distance; }
    // Notes itself before passing on to the base class, which draws the components, so a parent
    // comes ahead of its children in the list.
    void drawPass(std::int32_t value, GrobPass& pass) override {
        if (m_drawn)
            m_drawn->push_back(this);
        Grob::drawPass(value, pass);
    }
    std::wstring typeName() const override { return L"Probe"; }

private:
    int& m_alive;
    double m_distance;
    std::vector<const Grob*>* m_drawn;
};

// Transparency 40 and a set none flag make this colour easy to tell apart: the test expects a new
// Grob to take the red and blue parts but neither of these two.
class PartColour : public ShellAppSettings {
public:
    NimbralOSColor partViewDefaultColor() const override { return {10, 20, 30, 40, true}; }
};

std::unique_ptr<Grob> Leaf(const wchar_t* id, std::int32_t attributes) {
    auto leaf = std::make_unique<Grob>();
    leaf->setId(id);
    leaf->setAttributes(attributes);
    return leaf;
}

} // namespace

TEST(GrobTree, DefaultsComeFromThePartColourAndFlagsSpreadDeep) {
    PartColour colours;
    ZendalInstanceSeam<ShellAppSettings>::Scoped use(&colours);
    Grob root;
    EXPECT_TRUE(root.id().isEmpty());
    EXPECT_EQ(root.attributes(), 1);
    EXPECT_EQ(root.colour().m_red, 10);
    EXPECT_EQ(root.colour().m_blue, 30);
    EXPECT_EQ(root.colour().m_transparency, 0);
    EXPECT_FALSE(root.colour().m_none);
    EXPECT_TRUE(root.isVisible());

    root.addComponent(nullptr);
    EXPECT_TRUE(root.components().empty());

    auto branch = Leaf(L"branch", 1);
    branch->addComponent(Leaf(L"leaf", 1));
    // The raw pointer stays good after the moves below, since moving a unique_ptr hands over the
    // object without relocating it.
    Grob* const leaf = branch->components().front().get();
    root.addComponent(std::move(branch));
    root.addComponent(Leaf(L"other", 1));

    root.setSelected(1);
    leaf->setSelected(1);
    EXPECT_EQ(root.selectedCount(), 2);
    EXPECT_TRUE(root.isAnySelected());
    root.setSelectedDeep(0);
    EXPECT_FALSE(root.isAnySelected());

    // The bits are combined per node: 1 with 6 added gives 7, and clearing 3 from 7 leaves 4.
    root.addAttributesDeep(6);
    EXPECT_EQ(leaf->attributes(), 7);
    root.clearAttributesDeep(3);
    EXPECT_EQ(leaf->attributes(), 4);
    root.setVisibleDeep(false);
    EXPECT_FALSE(leaf->isVisible());
    root.setColorDeep({1, 2, 3, 0, false});
    EXPECT_EQ(leaf->colour().m_green, 2);
    const Grob::Attachment attached(new Vantrel::GraphicalObjects::GrobAttachment);
    root.setAttachmentDeep(attached);
    EXPECT_EQ(leaf->attachment().get(), attached.get());
    // The attachment is shared and not copied: the four nodes of the tree and the local pointer
    // make five holders.
    EXPECT_EQ(attached.useCount(), 5);
}

TEST(GrobTree, DeletingRemovingAndDroppingFreeWhatTheyShould) {
    int alive = 0;
    {
        Grob root;
        auto branch = std::make_unique<ProbeGrob>(alive);
        branch->addComponent(std::make_unique<ProbeGrob>(alive));
        Grob* const deep = branch->components().front().get();
        root.addComponent(std::move(branch));
        root.addComponent(std::make_unique<ProbeGrob>(alive));
        root.addComponent(std::make_unique<ProbeGrob>(alive));
        Grob* const kept = root.components()[1].get();
        EXPECT_EQ(alive, 4);

        // Taken out: the caller owns it.
        std::unique_ptr<Grob> taken = root.removeDeep(deep);
        ASSERT_EQ(taken.get(), deep);
        EXPECT_EQ(alive, 4);
        EXPECT_EQ(root.removeDeep(deep), nullptr);
        taken.reset();
        EXPECT_EQ(alive, 3);

        // Null names nothing to keep, yet it does not empty the tree: the call deletes nothing.
        root.deleteComponentsExcept(nullptr);
        EXPECT_EQ(alive, 3);
        root.deleteComponentsExcept(kept);
        EXPECT_EQ(alive, 1);
        ASSERT_EQ(root.components().size(), 1u);
        EXPECT_FALSE(root.deleteDeep(nullptr));
        // This frees the node, so kept must not be used afterwards. The root is a plain Grob and
        // not counted, which is why the count reaches 0.
        EXPECT_TRUE(root.deleteDeep(kept));
        EXPECT_EQ(alive, 0);

        root.addComponent(std::make_unique<ProbeGrob>(alive));
        root.components().front()->addComponent(std::make_unique<ProbeGrob>(alive));
        EXPECT_EQ(alive, 2);
    }
    // A dropped tree frees its components.
    EXPECT_EQ(alive, 0);
}

TEST(GrobTree, MarkedObjectsAreCopiedOrMovedWithoutSearchingInsideThem) {
    Grob root;
    auto marked = Leaf(L"marked", 2);
    marked->addComponent(Leaf(L"inside", 2));
    auto plain = Leaf(L"plain", 1);
    plain->addComponent(Leaf(L"nested", 3));
    root.addComponent(std::move(marked));
    root.addComponent(std::move(plain));

    Grob copies;
    // A node whose attributes share a bit with the mask is taken whole, and the search does not go
    // on inside it. So inside arrives as part of marked and not as a third entry, while plain does
    // not match and is searched, which finds nested, as 3 and 2 share a bit.
    root.copyMarkedInto(copies, 2);
    ASSERT_EQ(copies.components().size(), 2u);
    EXPECT_EQ(copies.components()[0]->id().text(), L"marked");
    EXPECT_EQ(copies.components()[0]->components().size(), 1u);
    EXPECT_EQ(copies.components()[1]->id().text(), L"nested");
    EXPECT_EQ(root.components().size(), 2u);

    Grob moved;
    root.moveMarkedInto(moved, 2);
    ASSERT_EQ(moved.components().size(), 2u);
    EXPECT_EQ(moved.components()[0]->id().text(), L"nested"); // from the last component first
    EXPECT_EQ(moved.components()[1]->id().text(), L"marked");
    ASSERT_EQ(root.components().size(), 1u);
    EXPECT_TRUE(root.components()[0]->components().empty());

    Grob::Components list;
    list.push_back(Leaf(L"a", 1));
    list.push_back(Leaf(L"b", 1));
    // Ownership of the nodes passes to root in list order, which leaves the list empty.
    root.addComponents(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(root.components().back()->id().text(), L"b");
}

TEST(GrobTree, NearestSearchStopsUnderTheThresholdAndSkipsHiddenNodes) {
    int alive = 0;
    ProbeGrob root(alive, 50.0);
    root.addComponent(std::make_unique<ProbeGrob>(alive, 3.0));
    root.addComponent(std::make_unique<ProbeGrob>(alive, 8.0));
    Grob* const near = root.components()[0].get();
    Grob* const far = root.components()[1].get();

    Grob* found = &root;
    // From the last: 8 is best so far, 3 is better still; no threshold stops the search.
    EXPECT_DOUBLE_EQ(root.nearestByFirstMeasure({}, found, 1.0), 3.0);
    EXPECT_EQ(found, near);
    // 8 is under the threshold: the search stops there.
    EXPECT_DOUBLE_EQ(root.nearestByFirstMeasure({}, found, 10.0), 8.0);
    EXPECT_EQ(found, far);
    // ProbeGrob overrides the first measure but not the second, so this search has no hit, and
    // found is cleared to null.
    EXPECT_DOUBLE_EQ(root.nearestBySecondMeasure({}, found, 10.0), Grob::kNoHit);
    EXPECT_EQ(found, nullptr);

    // A hidden root gives no hit whatever its components answer, and found keeps its old value,
    // unlike in the search without a hit above.
    root.setVisible(false);
    found = far;
    EXPECT_DOUBLE_EQ(root.nearestByFirstMeasure({}, found, 10.0), Grob::kNoHit);
    EXPECT_EQ(found, far);
}

TEST(GrobTree, PassesDrawTheMarkedOrTheUnmarkedComponents) {
    int alive = 0;
    std::vector<const Grob*> drawn;
    ProbeGrob root(alive, Grob::kNoHit, &drawn);
    root.setAttributes(1);
    root.addComponent(std::make_unique<ProbeGrob>(alive, Grob::kNoHit, &drawn));
    root.addComponent(std::make_unique<ProbeGrob>(alive, Grob::kNoHit, &drawn));
    Grob* const marked = root.components()[1].get();
    marked->setAttributes(4);
    GrobPass pass;
    pass.m_mask = 4;
    root.drawMarkedPass(0, pass);
    // Only the marked component: once from its parent, once from its own marked pass; the root's own
    // attributes do not meet the mask.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0], marked);
    EXPECT_EQ(drawn[1], marked);

    drawn.clear();
    // This pass takes the root itself, then the component that does not meet the mask. The marked
    // one is left to drawMarkedPass, so the two passes together cover both components.
    root.drawPass(0, pass);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0], &root);
    EXPECT_EQ(drawn[1], root.components()[0].get());
}

TEST(GrobXml, ATreeReadsBackWithItsIdsAttributesColoursAndShape) {
    Grob root;
    root.setId(L"root <&> key");
    root.setAttributes(9);
    root.setColor({200, 100, 50, 7, false});
    root.setSelected(1);
    auto branch = Leaf(L"branch", 2);
    branch->addComponent(Leaf(L"leaf", 3));
    // Selection and visibility do not survive the round trip: below, the root reads back with
    // selection 0 and this hidden branch as visible.
    branch->setVisible(false);
    root.addComponent(std::move(branch));
    root.addComponent(Leaf(L"second", 4));

    const SmartCountedPtr<MemoryWideFile> file(new MemoryWideFile);
    ASSERT_TRUE(root.write(file));
    EXPECT_EQ(file->m_text.substr(0, 40), L"<grobType>Grob</grobType>\r\n<grob>\r\n<id>r");

    const WrittenTree tree(file->m_text);
    XMLElement* cursor = tree.firstChild();
    // readGrob takes the cursor by reference and moves it past the type element and the grob
    // element; nothing follows them here, so it ends as null.
    const std::unique_ptr<Grob> read = readGrob(cursor);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(read->id().text(), L"root <&> key");
    EXPECT_EQ(read->attributes(), 9);
    EXPECT_EQ(read->colour().m_red, 200);
    EXPECT_EQ(read->colour().m_green, 100);
    EXPECT_EQ(read->colour().m_blue, 50);
    EXPECT_EQ(read->selected(), 0);
    ASSERT_EQ(read->components().size(), 2u);
    const Grob& readBranch = *read->components()[0];
    EXPECT_EQ(readBranch.id().text(), L"branch");
    EXPECT_TRUE(readBranch.isVisible());
    ASSERT_EQ(readBranch.components().size(), 1u);
    EXPECT_EQ(readBranch.components()[0]->attributes(), 3);
    EXPECT_EQ(read->components()[1]->id().text(), L"second");

    EXPECT_THROW(root.write(SmartCountedPtr<NimbralOSFileForWriting>()), BaseException);
}

TEST(GrobXml, UnknownTypesAndMissingElementsReadAsNothing) {
    struct Case {
        const wchar_t* text;
        bool readsAnObject;
    };
    // The rows fail in turn on an unknown type, a missing id, missing attributes, missing
    // components, a wrongly named element, no object and no type. The last one shows that
    // attributes may come before the id and that 2.9 is cut down to 2.
    const Case cases[] = {
        {L"<grobType>Graph</grobType><grob><id>g</id><attributes>1</attributes><components></components></"
         L"grob>",
         false},
        {L"<grobType>Grob</grobType><grob><attributes>1</attributes><components></components></grob>", false},
        {L"<grobType>Grob</grobType><grob><id>g</id><components></components></grob>", false},
        {L"<grobType>Grob</grobType><grob><id>g</id><attributes>1</attributes></grob>", false},
        {L"<grobType>Grob</grobType><other><id>g</id><attributes>1</attributes><components/></other>", false},
        {L"<grobType>Grob</grobType>", false},
        {L"<grob><id>g</id></grob>", false},
        {L"<grobType>Grob</grobType><grob><attributes>2.9</attributes><id>g</id><components></components></"
         L"grob>",
         true},
    };
    for (const Case& c : cases) {
        const WrittenTree tree(c.text);
        XMLElement* cursor = tree.firstChild();
        const std::unique_ptr<Grob> read = readGrob(cursor);
        EXPECT_EQ(read != nullptr, c.readsAnObject) << std::wstring(c.text).size();
        if (read) {
            EXPECT_EQ(read->attributes(), 2);
        }
    }

    // A failed read keeps what it read before.
    const WrittenTree missingAttributes(L"<grob><id>kept</id><components></components></grob>");
    Grob target;
    EXPECT_FALSE(target.read(missingAttributes.firstChild()));
    EXPECT_EQ(target.id().text(), L"kept");
}

TEST(GrobTree, CloneCopiesStateButNotTheAttachment) {
    Grob root;
    root.setId(L"r");
    root.setSelected(3);
    root.setAttachment(Grob::Attachment(new Vantrel::GraphicalObjects::GrobAttachment));
    root.addComponent(Leaf(L"child", 5));
    // The copy is deep: the child is a new object with the same attributes. Selection is copied
    // here, though it is lost in the XML round trip, and the attachment is left behind.
    const std::unique_ptr<Grob> copy = root.clone();
    EXPECT_EQ(copy->id().text(), L"r");
    EXPECT_EQ(copy->selected(), 3);
    EXPECT_FALSE(copy->attachment());
    ASSERT_EQ(copy->components().size(), 1u);
    EXPECT_NE(copy->components()[0].get(), root.components()[0].get());
    EXPECT_EQ(copy->components()[0]->attributes(), 5);
    EXPECT_TRUE(root.boundingBox().isEmpty());
}
