package com.corvan.game;

// The album and camera screens. The answer waits until a test gives it (pick), which calls the
// host's listener on a thread of the plug-in's own.
public final class ImagePickerActivity {
    public interface OnListener {
        void onCallback(int result, String path);
    }

    private static OnListener listener;

    private ImagePickerActivity() {}

    public static synchronized void OpenAlbum(int width, int height, OnListener onListener) {
        StandIn.record("OpenAlbum " + width + "x" + height);
        listener = onListener;
    }

    public static synchronized void OpenCamera(int width, int height, OnListener onListener) {
        StandIn.record("OpenCamera " + width + "x" + height);
        listener = onListener;
    }

    public static void pick(int result, String path) throws InterruptedException {
        OnListener target;
        synchronized (ImagePickerActivity.class) {
            target = listener;
            listener = null;
        }
        if (target == null) throw new IllegalStateException("no picker open");
        Thread answer = new Thread(() -> target.onCallback(result, path), "picker");
        answer.start();
        answer.join();
    }
}
