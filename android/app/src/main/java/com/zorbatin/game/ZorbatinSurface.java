package com.zorbatin.game;

import android.content.Context;
import android.view.InputDevice;
import android.view.MotionEvent;
import android.view.View;

import org.libsdl.app.SDLActivity;
import org.libsdl.app.SDLSurface;

/** SDL's surface, with a cancelled touch told apart and the accelerometer left off. */
public class ZorbatinSurface extends SDLSurface {
    // Where a cancelled finger is lifted, in SDL's 0..1 window units: outside the window, so
    // the lift lands on nothing. SDL reports a lift where the finger last moved, so the finger
    // is moved there first.
    static final float CANCELLED_AT = -1.0f;

    public ZorbatinSurface(Context context) {
        super(context);
    }

    /**
     * SDL reports a cancelled touch (the system took the gesture: a back swipe from the edge)
     * as a lift where the finger was, which would press what it started on.
     */
    @Override
    public boolean onTouch(View v, MotionEvent event) {
        int source = event.getSource();
        boolean mouse = source == InputDevice.SOURCE_MOUSE
                || source == (InputDevice.SOURCE_MOUSE | InputDevice.SOURCE_TOUCHSCREEN);
        if (event.getActionMasked() != MotionEvent.ACTION_CANCEL || mouse) return super.onTouch(v, event);
        // The same device number SDL gives the touches it reports (it keeps -1 for its own).
        int device = event.getDeviceId();
        if (device < 0) device -= 1;
        for (int i = 0; i < event.getPointerCount(); i++) {
            int finger = event.getPointerId(i);
            SDLActivity.onNativeTouch(device, finger, MotionEvent.ACTION_MOVE, CANCELLED_AT, CANCELLED_AT, 0.0f);
            SDLActivity.onNativeTouch(device, finger, MotionEvent.ACTION_UP, CANCELLED_AT, CANCELLED_AT, 0.0f);
        }
        return true;
    }

    /** The game reads no sensor: SDL's accelerometer listener would wake the phone for nothing. */
    @Override
    public void enableSensor(int sensortype, boolean enabled) {
        if (!enabled) super.enableSensor(sensortype, false);
    }
}
