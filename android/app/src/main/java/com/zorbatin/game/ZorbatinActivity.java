package com.zorbatin.game;

import org.libsdl.app.SDLActivity;

/** SDL's activity, loading the game's libraries; SDL runs SDL_main from the last one. */
public class ZorbatinActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        // In dependency order: libmain.so links against the other four.
        return new String[] {"SDL2", "SDL2_ttf", "SDL2_image", "SDL2_mixer", "main"};
    }
}
