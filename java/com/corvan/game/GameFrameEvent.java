package com.corvan.game;

// The activity's back key, as the plug-in reports it. A test presses it through pressBack.
public final class GameFrameEvent {
    public interface OnKeybackListener {
        void onKeybackDown();
        void onKeybackUp();
    }

    private static OnKeybackListener listener;
    private static boolean enabled;

    private GameFrameEvent() {}

    public static synchronized void SetOnKeyPressedListener(OnKeybackListener given) { listener = given; }
    public static synchronized void SetEnable(boolean enable) { enabled = enable; }

    // A press and release of the back key, reported on the calling thread when enabled.
    public static void pressBack() {
        OnKeybackListener current;
        synchronized (GameFrameEvent.class) {
            current = enabled ? listener : null;
        }
        if (current == null) return;
        current.onKeybackDown();
        current.onKeybackUp();
    }
}
