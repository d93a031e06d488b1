/*
 * Drives the application window through a list of steps, as a user at the screen would. Each
 * updateFrame call does the normal frame work first and then asks at most one step whether it is
 * through, so the frame counter paces the script. The static helpers are the means a step has to
 * act: post hands an id to the product, and the key, mouse and text helpers queue SDL events. The
 * members carry no lock, so everything here belongs on one thread.
 */
#include "ScriptedApplication.h"

#include "MonotonicClock.h"
#include "NimbralOSMain.h"
#include "TarvishProduct.h"
#include "ZendalStateMachine.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>
#include <utility>

ScriptedApplication::ScriptedApplication(int width, int height, std::function<void()> atBuild,
                                         std::vector<Step> steps)
    : FormApplication(0, 0, width, height, L"FormApplication"), m_atBuild(std::move(atBuild)),
      m_steps(std::move(steps)), m_born(Vantrel::Platform::MonotonicMilliseconds()) {}

void ScriptedApplication::build() {
    // Calling an empty std::function throws, so each hook is tested before it is called.
    if (m_atBuild)
        m_atBuild();
    FormApplication::build();
}

void ScriptedApplication::animate() {
    FormApplication::animate();
    if (m_afterAnimate)
        m_afterAnimate();
}

void ScriptedApplication::updateFrame() {
    FormApplication::updateFrame();
    ++m_frame;
    if (m_afterUpdate)
        m_afterUpdate();
    if (m_closed)
        return;
    // The first step is asked at frame 3. A step that answers false leaves m_lastStepFrame alone
    // and is asked again next frame; if it answers true at frame 7, its successor is first asked
    // at frame 10.
    if (!finished() && m_frame - m_lastStepFrame >= kFramesBetweenSteps && m_steps[m_next]()) {
        ++m_next;
        m_lastStepFrame = m_frame;
    }
    // finished() is asked again because the step above may have been the last. The time limit
    // covers the whole script from construction, not each step.
    if (!finished() &&
        Vantrel::Platform::ElapsedTicks(m_born, Vantrel::Platform::MonotonicMilliseconds()) > kGiveUpMs) {
        // A script that never gets on fails the test rather than hanging it.
        m_closed = true;
        TarvishProduct::instance().osMain()->closeMainWindow();
    }
}

void ScriptedApplication::post(const std::wstring& id) {
    TarvishProduct::instance().postMessage(ZendalDataGuid(id), 300, {}, {}, {}, {}, {});
}

void ScriptedApplication::pressKey(std::int32_t sdlKey, std::uint16_t modifiers) {
    // SDL keeps this modifier state after the event, so it holds until the next call sets another;
    // pass 0 to clear it.
    SDL_SetModState(static_cast<SDL_Keymod>(modifiers));
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = sdlKey;
    event.key.keysym.mod = modifiers;
    // SDL copies the event into its queue, so a local one is enough.
    SDL_PushEvent(&event);
}

void ScriptedApplication::pressMouse(int x, int y, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void ScriptedApplication::click(int x, int y) {
    pressMouse(x, y, true);
    pressMouse(x, y, false);
}

void ScriptedApplication::typeText(const std::string& ascii) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // One event holds at most 31 bytes; longer text comes in several, as from the system.
    constexpr std::size_t kRoom = sizeof(event.text.text) - 1;
    // 70 characters go out as pieces of 31, 31 and 8; an empty text queues nothing.
    for (std::size_t start = 0; start < ascii.size(); start += kRoom) {
        const std::string piece = ascii.substr(start, kRoom);
        // Clearing first ends a shorter last piece with a zero and leaves none of the piece before
        // it.
        std::fill(std::begin(event.text.text), std::end(event.text.text), '\0');
        std::copy(piece.begin(), piece.end(), event.text.text);
        SDL_PushEvent(&event);
    }
}

std::wstring ScriptedApplication::currentState() {
    return stateMachine().currentStateId().text();
}

ZendalLayoutWindow* ScriptedApplication::shownPage() const {
    std::size_t shown = 0;
    ZendalLayoutWindow* page = nullptr;
    // Children already marked for removal don't count, so a page on its way out doesn't hide its
    // successor. The pointer is borrowed from the child list.
    for (const Window& child : children())
        if (!child->isMarkedForRemoval()) {
            page = child.get();
            ++shown;
        }
    return shown == 1 ? page : nullptr;
}
