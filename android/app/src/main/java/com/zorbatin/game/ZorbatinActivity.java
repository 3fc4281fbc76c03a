package com.zorbatin.game;

import android.content.Context;
import android.content.pm.ActivityInfo;
import android.hardware.display.DisplayManager;
import android.media.AudioManager;
import android.os.Bundle;

import org.libsdl.app.SDLActivity;
import org.libsdl.app.SDLSurface;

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

    @Override
    protected SDLSurface createSDLSurface(Context context) {
        return new ZorbatinSurface(context);
    }

    /**
     * SDL asks for FULL_SENSOR for a resizable window that allows both shapes, which ignores
     * the player's rotation lock and turns upside down. The game lays itself out for either
     * shape, so it asks for what the manifest says: the sensor unless the player locked it.
     */
    @Override
    public void setOrientationBis(int w, int h, boolean resizable, String hint) {
        setRequestedOrientation(ActivityInfo.SCREEN_ORIENTATION_FULL_USER);
    }

    // SDL learns of a turn end over end (same size, the cut-out on the other edge) from its
    // accelerometer listener, which the surface keeps off; the display says so itself.
    private final DisplayManager.DisplayListener turns = new DisplayManager.DisplayListener() {
        @Override
        public void onDisplayAdded(int displayId) {}

        @Override
        public void onDisplayRemoved(int displayId) {}

        @Override
        public void onDisplayChanged(int displayId) {
            int now = SDLActivity.getCurrentOrientation();
            if (now != mCurrentOrientation) {
                mCurrentOrientation = now;
                SDLActivity.onNativeOrientationChanged(now);
            }
        }
    };

    @Override
    protected void onResume() {
        super.onResume();
        DisplayManager displays = (DisplayManager) getSystemService(Context.DISPLAY_SERVICE);
        if (displays != null) displays.registerDisplayListener(turns, null);
    }

    @Override
    protected void onPause() {
        DisplayManager displays = (DisplayManager) getSystemService(Context.DISPLAY_SERVICE);
        if (displays != null) displays.unregisterDisplayListener(turns);
        super.onPause();
    }
}
