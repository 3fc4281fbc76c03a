package com.zorbatin.game;

import android.media.AudioManager;
import android.os.Bundle;

import org.libsdl.app.SDLActivity;

/** SDL's activity, loading the game's libraries; SDL runs SDL_main from the last one. */
public class ZorbatinActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        // In dependency order: libmain.so links against the other four.
        return new String[] {"SDL2", "SDL2_ttf", "SDL2_image", "SDL2_mixer", "main"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        // SDL never sets the stream, so on Android 5 to 8 the volume keys would change the
        // ringer whenever no sound is playing; the game's sounds are media.
        setVolumeControlStream(AudioManager.STREAM_MUSIC);
    }
}
