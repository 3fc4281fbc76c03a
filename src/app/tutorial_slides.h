#pragma once

// The tutorial slides' canvases and the font their sentences are drawn in, shared by the
// tool that draws them (tools/slides/make_slides.cpp) and the tables that place them: a
// slide's text on screen is its font scaled by the width the slide is drawn at.
//
// Sideways: one wide canvas, diagrams beside the sentences.
inline constexpr int SLIDE_WIDTH = 1200;
inline constexpr int SLIDE_HEIGHT = 600;
inline constexpr int SLIDE_BODY_FONT = 34;
// Upright: the same words and diagrams stacked, lines broken shorter, in a larger font, so
// that drawn across a phone the sentences are as large as the game's own text. No text on
// it is smaller than this font.
inline constexpr int UPRIGHT_SLIDE_WIDTH = 900;
inline constexpr int UPRIGHT_SLIDE_HEIGHT = 1000;
inline constexpr int UPRIGHT_SLIDE_BODY_FONT = 38;
