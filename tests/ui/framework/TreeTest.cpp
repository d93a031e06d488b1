/*
 * Builds small trees of layout windows and checks how they remove marked children, move the focus,
 * route named messages and lay themselves out. Probe windows write the calls they get into m_log,
 * so a test clears the log, acts on the top window and compares the entries in order. Focus tests
 * read the children's flags instead, and the message tests read the queue kept by m_host.
 */
#include "FrameworkTestSupport.h"

#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using Strings = std::vector<std::string>;

class Tree : public FrameworkTest {
protected:
    // Children of the top window from a pattern: 'c' can take the focus, 'F' can and has it, '-' cannot.
    SmartCountedPtr<ProbeWindow> rowOfChildren(const std::string& pattern) {
        const auto top = topWindow();
        for (std::size_t index = 0; index < pattern.size(); ++index) {
            // Children sit 20 apart and are 10 wide, so "c-F" gives x positions 0, 20 and 40. An
            // 'F' child gets its flag directly, without the focus moves under test.
            const auto child = probe("c" + std::to_string(index), static_cast<int>(index) * 20, 0, 10, 10);
            child->m_canTakeFocus = pattern[index] != '-';
            top->addChild(child);
            if (pattern[index] == 'F')
                child->setFocusFlag(true);
        }
        return top;
    }
    // Collects all focused direct children, not just the first, so a move that leaves two flags
    // set shows up.
    static std::vector<int> focusedIndexes(const ZendalLayoutWindow& window) {
        std::vector<int> indexes;
        for (std::size_t index = 0; index < window.children().size(); ++index)
            if (window.children()[index]->isFocused())
                indexes.push_back(static_cast<int>(index));
        return indexes;
    }
};

// The press at (25, 5) falls in closing, which starts at x 20 and is 10 wide. The mark must not
// shorten the child list while the press is being dispatched: the window stays until updateFrame,
// gets that last update and then leaves.
TEST_F(Tree, ChildMarkedDuringAnEventLeavesAtTheNextUpdate) {
    const auto top = topWindow();
    const auto first = probe("first", 0, 0, 10, 10);
    const auto closing = probe("closing", 20, 0, 10, 10);
    closing->m_acceptsPresses = true;
    closing->m_marksItselfOnPress = true;
    const auto last = probe("last", 40, 0, 10, 10);
    top->addChild(first);
    top->addChild(closing);
    top->addChild(last);

    EXPECT_TRUE(dispatch(press(25, 5)));
    EXPECT_TRUE(closing->isMarkedForRemoval());
    ASSERT_EQ(top->children().size(), 3u);

    m_log.clear();
    top->updateFrame();
    EXPECT_EQ(m_log, (Strings{"top.update", "first.update", "closing.update", "last.update"}));
    ASSERT_EQ(top->children().size(), 2u);
    EXPECT_EQ(top->children()[1].get(), last.get());
    // Only the test's own pointer is left, so the tree has given up its reference.
    EXPECT_EQ(closing.useCount(), 1);
    EXPECT_FALSE(closing->isMarkedForRemoval());
}

// Two neighbours are marked because taking a out moves b into its place, where a loop that simply
// stepped on would pass over it.
TEST_F(Tree, AdjacentMarkedChildrenGoInOneUpdate) {
    const auto top = topWindow();
    const auto a = probe("a", 0, 0, 10, 10);
    const auto b = probe("b", 0, 0, 10, 10);
    const auto c = probe("c", 0, 0, 10, 10);
    top->addChild(a);
    top->addChild(b);
    top->addChild(c);
    a->markForRemoval();
    b->markForRemoval();
    m_log.clear();
    top->updateFrame();
    EXPECT_EQ(m_log, (Strings{"top.update", "a.update", "b.update", "c.update"}));
    ASSERT_EQ(top->children().size(), 1u);
    EXPECT_EQ(top->children()[0].get(), c.get());

    top->markChildrenForRemoval();
    top->updateFrame();
    EXPECT_TRUE(top->children().empty());
}

struct FocusCase {
    const char* pattern;
    bool answer;
    std::vector<int> focusedAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FocusCase.
void PrintTo(const FocusCase& c, std::ostream* out) {
    *out << '"' << c.pattern << '"';
}

class FocusNext : public Tree, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusNext, MovesAmongSiblings) {
    const auto top = rowOfChildren(GetParam().pattern);
    EXPECT_EQ(top->focusNext(), GetParam().answer);
    EXPECT_EQ(focusedIndexes(*top), GetParam().focusedAfter);
}

// The move skips children that cannot take the focus and wraps at the end: "F-c" goes from 0 to 2,
// "ccF" from 2 to 0. With no other candidate it returns false and the focus stays. With nobody
// focused, "ccc" gives false and no child is picked.
INSTANTIATE_TEST_SUITE_P(Cases, FocusNext,
                         ::testing::Values(FocusCase{"Fcc", true, {1}}, FocusCase{"cFc", true, {2}},
                                           FocusCase{"F-c", true, {2}}, FocusCase{"ccF", true, {0}},
                                           FocusCase{"cF-", true, {0}}, FocusCase{"F", false, {0}},
                                           FocusCase{"-F-", false, {1}}, FocusCase{"ccc", false, {}},
                                           FocusCase{"--", false, {}}));

class FocusPrevious : public Tree, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusPrevious, MovesBackAmongSiblings) {
    const auto top = rowOfChildren(GetParam().pattern);
    EXPECT_EQ(top->focusPrevious(), GetParam().answer);
    EXPECT_EQ(focusedIndexes(*top), GetParam().focusedAfter);
}

// Unlike the forward move, with nobody focused "ccc" picks the last child, 2, and a lone "F"
// returns true while keeping its focus.
INSTANTIATE_TEST_SUITE_P(Cases, FocusPrevious,
                         ::testing::Values(FocusCase{"ccF", true, {1}}, FocusCase{"c-F", true, {0}},
                                           FocusCase{"Fcc", true, {2}}, FocusCase{"ccc", true, {2}},
                                           FocusCase{"F", true, {0}}, FocusCase{"--", false, {}}));

// None of top's own children has the focus, but a inside panel does, so the move runs among
// panel's children: a to b, then round to a.
TEST_F(Tree, FocusNextDescendsOnlyWhenNoSiblingIsFocused) {
    const auto top = topWindow();
    const auto panel = probe("panel", 0, 0, 100, 100);
    const auto a = probe("a", 0, 0, 10, 10);
    const auto b = probe("b", 20, 0, 10, 10);
    a->m_canTakeFocus = b->m_canTakeFocus = true;
    panel->addChild(a);
    panel->addChild(b);
    top->addChild(probe("plain", 0, 200, 10, 10));
    top->addChild(panel);
    a->setFocusFlag(true);

    EXPECT_TRUE(top->focusNext());
    EXPECT_TRUE(b->isFocused());
    EXPECT_TRUE(top->focusNext());
    EXPECT_TRUE(a->isFocused());
    EXPECT_EQ(top->findFocused(), a.get());
    EXPECT_TRUE(top->hasFocusInTree());
    // The answer is 0 although panel is at position 1 among top's children, so it is not a place
    // in top's own list.
    EXPECT_EQ(top->focusedChildIndex(), 0);

    top->clearFocusInTree();
    EXPECT_FALSE(top->hasFocusInTree());
    EXPECT_EQ(top->findFocused(), nullptr);
    EXPECT_EQ(top->focusedChildIndex(), -1);
    EXPECT_TRUE(top->focusFirst());
    EXPECT_TRUE(a->isFocused());
}

TEST_F(Tree, FocusNthChildCountsCapableChildrenAndLeavesLaterOnes) {
    const auto top = rowOfChildren("c-cF");
    // Children 0, 2 and 3 can take the focus, so counted among those child 3 has index 2 and
    // focusNthChild(1) means child 2. Child 3 keeps its flag, which leaves two focused, and -1
    // changes nothing.
    EXPECT_EQ(top->focusedChildIndex(), 2);
    top->focusNthChild(1);
    EXPECT_EQ(focusedIndexes(*top), (std::vector<int>{2, 3}));
    top->focusNthChild(0);
    EXPECT_EQ(focusedIndexes(*top), (std::vector<int>{0, 2, 3}));
    top->focusNthChild(-1);
    EXPECT_EQ(focusedIndexes(*top), (std::vector<int>{0, 2, 3}));
}

// A forward move drops the edit-field message that a keypad request follows; a backward move keeps it.
TEST_F(Tree, ForwardFocusMovesDropAStaleEditFieldMessageABackwardMoveKeepsIt) {
    const struct {
        const char* move;
        void (*run)(ZendalLayoutWindow& top);
        std::size_t messagesAfter;
    } cases[] = {
        {"focusNext", [](ZendalLayoutWindow& top) { top.focusNext(); }, 1},
        {"focusNthChild", [](ZendalLayoutWindow& top) { top.focusNthChild(1); }, 1},
        {"focusPrevious", [](ZendalLayoutWindow& top) { top.focusPrevious(); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.move);
        m_host.clearMessages();
        const auto top = rowOfChildren("cF");
        m_host.postMessage(DefaultLayoutHost::kEditFieldMessageId, 300, {}, {}, {}, {}, {});
        m_host.postMessage(L"Keyboard-Load", 300, {}, {}, {}, {}, {});
        c.run(*top);
        EXPECT_EQ(focusedIndexes(*top).size(), 1u);
        ASSERT_EQ(m_host.messages().size(), c.messagesAfter);
        // The keypad request must survive each move, so where one message is left, the edit-field
        // message is the one that went.
        EXPECT_EQ(m_host.messages().back().id, ZendalDataGuid(L"Keyboard-Load"));
    }
}

struct PruneCase {
    std::vector<const wchar_t*> queue;
    std::vector<const wchar_t*> after;
};

void PrintTo(const PruneCase& c, std::ostream* out) {
    *out << "queue";
    for (const wchar_t* id : c.queue)
        *out << ' ' << Vantrel::Text::ToUtf8(id);
}

class PruneKeypad : public Tree, public ::testing::WithParamInterface<PruneCase> {};

TEST_P(PruneKeypad, RemovesOnlyTheFirstEditFieldMessageBeforeAKeypadRequest) {
    for (const wchar_t* id : GetParam().queue)
        m_host.postMessage(id, 300, {}, {}, {}, {}, {});
    m_host.pruneKeypadMessages();
    // Held as wstring so that the comparison is by text; const wchar_t* entries would compare by
    // address.
    std::vector<std::wstring> after;
    for (const DefaultLayoutHost::Message& message : m_host.messages())
        after.push_back(message.id.text());
    EXPECT_EQ(after, std::vector<std::wstring>(GetParam().after.begin(), GetParam().after.end()));
}

constexpr const wchar_t* kEditField = DefaultLayoutHost::kEditFieldMessageId;

// An unrelated message in between does not stop the pruning, and an edit-field message after the
// request stays. Of two edit-field messages only the first goes. The GUID counts as a keypad
// request just as Keyboard-Load does, while plain Keyboard does not.
INSTANTIATE_TEST_SUITE_P(
    Queues, PruneKeypad,
    ::testing::Values(PruneCase{{kEditField, L"X", L"Keyboard-Load"}, {L"X", L"Keyboard-Load"}},
                      PruneCase{{L"Keyboard-Load", kEditField}, {L"Keyboard-Load", kEditField}},
                      PruneCase{{kEditField, kEditField, L"9138E85F-F467-4269-B01C-34D271E6E387"},
                                {kEditField, L"9138E85F-F467-4269-B01C-34D271E6E387"}},
                      PruneCase{{kEditField, L"Keyboard"}, {kEditField, L"Keyboard"}}, PruneCase{{}, {}}));

TEST_F(Tree, NamedMessagesGoToTheChildrenUntilOneAnswers) {
    // A plain layout window rather than a probe, so the base handling is tested and the parent
    // itself adds nothing to m_log.
    const SmartCountedPtr<ZendalLayoutWindow> parent(new ZendalLayoutWindow(0, 0, 100, 100, L"parent"));
    EXPECT_EQ(parent->handleEvent(L"Anything", 300, {}, {}, {}, {}, {}), LayoutCode::kEventNotHandled);
    EXPECT_EQ(parent->handleQuery(L"Anything", 304, {}, {}, {}, {}, {}), LayoutCode::kQueryNotHandled);

    const auto tools = probe("tools", 0, 0, 10, 10);
    tools->setId(L"Tools");
    parent->addChild(SmartCountedPtr<ZendalLayoutWindow>(new ZendalLayoutWindow(0, 0, 10, 10, L"plain")));
    parent->addChild(tools);
    // The identity query is answered by id: tools matches Tools and nothing matches Other. Neither
    // query leaves an entry in the log checked below.
    EXPECT_EQ(parent->handleQuery(L"Tools", LayoutCode::kPopupIdentityQuery, {}, {}, {}, {}, {}),
              LayoutCode::kQueryYes);
    EXPECT_EQ(parent->handleQuery(L"Other", LayoutCode::kPopupIdentityQuery, {}, {}, {}, {}, {}),
              LayoutCode::kQueryNo);
    EXPECT_EQ(parent->handleEvent(L"Anything", 300, {}, {}, {}, {}, {}), LayoutCode::kEventNotHandled);
    EXPECT_EQ(m_log, Strings{"tools.event Anything"});
}

// No topWindow() is made here, and the host then throws instead of returning a not-handled code.
TEST_F(Tree, QueryWithoutTopWindowThrows) {
    EXPECT_THROW(m_host.query(L"Feature", 304, {}, {}, {}, {}, {}), BaseException);
}

TEST_F(Tree, LayoutAllPlacesAgainAfterAResize) {
    const auto top = topWindow(400, 300);
    const auto corner = probe("corner", 0, 0, 50, 30);
    corner->setAnchor(top.get(), ZendalLayoutWindow::kPlaceBottomRight);
    top->addChild(corner);
    // The corner keeps 10 from the right and bottom edges: 400 - 50 - 10 = 340, and after the
    // resize 600 - 50 - 10 = 540 and 500 - 30 - 10 = 460.
    EXPECT_EQ(corner->x(), 340);
    top->setSize(600, 500);
    top->layoutAll(0);
    EXPECT_EQ(corner->x(), 540);
    EXPECT_EQ(corner->y(), 460);
}

} // namespace

// A window comes before its children and a whole branch before the next sibling, so inner is
// logged ahead of last.
TEST_F(Tree, RelayoutReachesEveryWindowOfTheTreeInOrder) {
    const auto top = topWindow();
    const auto first = probe("first", 0, 0, 10, 10);
    const auto inner = probe("inner", 0, 0, 5, 5);
    first->addChild(inner);
    top->addChild(first);
    top->addChild(probe("last", 20, 0, 10, 10));
    m_log.clear();
    top->relayout();
    EXPECT_EQ(m_log, (Strings{"top.relayout", "first.relayout", "inner.relayout", "last.relayout"}));
}
