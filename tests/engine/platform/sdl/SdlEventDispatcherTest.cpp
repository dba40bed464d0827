/*
 * Builds SDL events by hand, dispatches them and checks the pointer, key, lifecycle and quit calls
 * that reach a recording handler. No window is opened: the dispatcher is told the window and
 * drawable sizes and scales positions from them. The tests cover the change of coordinates, the
 * dropping of duplicate mouse and touch events, and the release sent when the window is lost
 * during a press.
 */
#include "engine/platform/sdl/SdlFrontEnd.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace dh {
namespace {

// Stores each callback in its own list, so order is kept within one kind of event but not between
// kinds.
struct Recorder : PlatformHandler {
    std::vector<PointerEvent> pointer;
    std::vector<LifecycleEvent> lifecycle;
    std::vector<Key> keys;
    int quits = 0;
    void OnPointer(const PointerEvent& e) override { pointer.push_back(e); }
    void OnLifecycle(LifecycleEvent e) override { lifecycle.push_back(e); }
    void OnKey(Key k) override { keys.push_back(k); }
    void OnQuit() override { ++quits; }
};

// The which field separates a real mouse, 0 here, from the mouse events SDL makes out of touches,
// which carry SDL_TOUCH_MOUSEID.
SDL_Event Button(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards,
// unlike the window units of mouse events.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

SDL_Event KeyDown(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

class SdlEventDispatcherTest : public ::testing::Test {
protected:
    // Sizes must be set before events are sent, since both mouse and finger positions are scaled
    // by them.
    void SetUp() override { dispatcher.SetSizes(540, 960, 1080, 1920); } // a 2x high-DPI window
    void Send(const SDL_Event& e) { dispatcher.Dispatch(e, out); }
    SdlEventDispatcher dispatcher;
    Recorder out;
};

// Window y counts down from the top and is flipped: (100, 0) becomes x = 100 * 2 = 200 and y =
// (960 - 0) * 2 = 1920. The opposite corner (540, 960) lands on (1080, 0).
TEST_F(SdlEventDispatcherTest, MouseComesInDrawablePixelsFromTheLowerLeft) {
    Send(Button(SDL_MOUSEBUTTONDOWN, 100, 0));
    Send(Button(SDL_MOUSEBUTTONUP, 540, 960));
    ASSERT_EQ(out.pointer.size(), 2u);
    EXPECT_EQ(out.pointer[0].phase, PointerPhase::Press);
    EXPECT_EQ(out.pointer[0].x, 200);
    EXPECT_EQ(out.pointer[0].y, 1920);
    EXPECT_EQ(out.pointer[1].x, 1080);
    EXPECT_EQ(out.pointer[1].y, 0);
}

// The finger at (0.25, 0.75) maps to x = 0.25 * 1080 = 270 and y = (1 - 0.75) * 1920 = 480. The
// mouse copy at (135, 720) is that same spot, so letting it through would press twice.
TEST_F(SdlEventDispatcherTest, TouchCountsOnceAndCopiesBetweenMouseAndTouchAreDropped) {
    Send(Finger(SDL_FINGERDOWN, 3, 0.25f, 0.75f));
    // SDL's mouse copy of that touch, and its touch copy of a mouse.
    Send(Button(SDL_MOUSEBUTTONDOWN, 135, 720, SDL_TOUCH_MOUSEID));
    Send(Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    Send(Finger(SDL_FINGERUP, 3, 0.25f, 0.75f));
    ASSERT_EQ(out.pointer.size(), 2u);
    EXPECT_EQ(out.pointer[0].phase, PointerPhase::Press);
    EXPECT_EQ(out.pointer[0].x, 270);
    EXPECT_EQ(out.pointer[0].y, 480);
    EXPECT_EQ(out.pointer[1].phase, PointerPhase::Release);
}

TEST_F(SdlEventDispatcherTest, OtherButtonsDoNotPress) {
    Send(Button(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT));
    EXPECT_TRUE(out.pointer.empty());
}

// The release must come from losing the window itself, because the mouse button may come up where
// the app no longer hears of it.
TEST_F(SdlEventDispatcherTest, LosingTheWindowMidPressReleasesThePointerFirst) {
    struct Case {
        const char* name;
        SDL_Event event;
        LifecycleEvent expected;
    } cases[] = {
        {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST), LifecycleEvent::FocusLost},
        {"minimised", Window(SDL_WINDOWEVENT_MINIMIZED), LifecycleEvent::Minimised},
        {"background",
         [] {
             SDL_Event e{};
             e.type = SDL_APP_WILLENTERBACKGROUND;
             return e;
         }(),
         LifecycleEvent::Background},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the recorder only. The dispatcher carries over, so each case also relies on the
        // one before having left the pointer free to press again.
        out = {};
        Send(Button(SDL_MOUSEBUTTONDOWN, 10, 10));
        Send(c.event);
        ASSERT_EQ(out.pointer.size(), 2u);
        EXPECT_EQ(out.pointer[1].phase, PointerPhase::Release);
        ASSERT_EQ(out.lifecycle.size(), 1u);
        EXPECT_EQ(out.lifecycle[0], c.expected);
        // The real release that follows is not a second one.
        Send(Button(SDL_MOUSEBUTTONUP, 10, 10));
        EXPECT_EQ(out.pointer.size(), 2u);
    }
}

// A key with no mapping, such as the letter a, is dropped without a call, and a repeat of F3 adds
// no second entry.
TEST_F(SdlEventDispatcherTest, KeysQuitAndReturnToTheApp) {
    Send(KeyDown(SDLK_ESCAPE));
    Send(KeyDown(SDLK_F3));
    Send(KeyDown(SDLK_F3, 1)); // held down: not a new press
    Send(KeyDown(SDLK_a));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Send(quit);
    Send(Window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(out.keys, (std::vector<Key>{Key::Escape, Key::F3}));
    EXPECT_EQ(out.quits, 1);
    EXPECT_EQ(out.lifecycle, (std::vector<LifecycleEvent>{LifecycleEvent::Restored}));
}

} // namespace
} // namespace dh
