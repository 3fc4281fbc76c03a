// The event router alone: SDL events in, the scene's pointer calls and the backend's requests out.
#include <gtest/gtest.h>

#include <SDL.h>

#include "backend/sdl/event_router.h"
#include "core/ui_button.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "support/session.h"

namespace {

class Router : public ::testing::Test {
protected:
    void SetUp() override {
        session.StartGame();
        space.pixelWidth = 1600;
        space.pixelHeight = 900;
        space.view = plat::sdl::Viewport::Fit(space.pixelWidth, space.pixelHeight, session.Scene().ReferenceWidth(),
                                              session.Scene().ReferenceHeight());
    }
    plat::sdl::BackendRequest Finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 3;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return router.Route(e, session.Scene(), space);
    }
    // Where a cell's centre is, in SDL's 0..1 finger units.
    std::pair<float, float> At(const UI_Button* cell) const {
        const plat::Vec2 p = space.view.ToPixels(cell->GetElement().WorldRect().Centre());
        return {p.x / static_cast<float>(space.pixelWidth), p.y / static_cast<float>(space.pixelHeight)};
    }
    std::size_t Guesses() { return session.Named("guessContainer").ChildCount() - 1; }  // less the template

    Session session{7};
    plat::sdl::PointerSpace space;
    plat::sdl::EventRouter router;
};

}  // namespace

// The system takes a touch (a back swipe from the edge that began on a word): the surface moves
// the finger outside the window and lifts it there, and no guess is spent.
TEST_F(Router, ACancelledTouchLiftsOutsideEveryTargetAndGuessesNothing) {
    const UI_Button* word = BoardWord(false);
    ASSERT_NE(word, nullptr);
    const auto [x, y] = At(word);
    Finger(SDL_FINGERDOWN, x, y);
    ASSERT_TRUE(word->Highlighted());
    constexpr float CANCELLED_AT = -1.0f;  // ZorbatinSurface's
    Finger(SDL_FINGERMOTION, CANCELLED_AT, CANCELLED_AT);
    Finger(SDL_FINGERUP, CANCELLED_AT, CANCELLED_AT);
    session.Frames(2);
    EXPECT_EQ(Guesses(), 0u);
    EXPECT_FALSE(word->Highlighted());
    // The next touch is a whole tap of its own.
    Finger(SDL_FINGERDOWN, x, y);
    Finger(SDL_FINGERUP, x, y);
    session.Frames(2);
    EXPECT_EQ(Guesses(), 1u);
}

TEST_F(Router, OnlyAnOutputDeviceGoneIsTheBackendsToReplace) {
    SDL_Event e{};
    e.type = SDL_AUDIODEVICEREMOVED;
    e.adevice.iscapture = 0;
    EXPECT_EQ(router.Route(e, session.Scene(), space), plat::sdl::BackendRequest::AudioLost);
    e.adevice.iscapture = 1;
    EXPECT_EQ(router.Route(e, session.Scene(), space), plat::sdl::BackendRequest::None);
}
