package com.corvan.game;

// The store's review request. The answer comes on a thread of the plug-in's own: by default at
// once (1, the review flow ran); a test that set "InAppReview.hold" answers later through reply.
public final class InAppReview {
    public interface OnListener {
        void onCallback(int result);
    }

    private static OnListener pending;

    private InAppReview() {}

    public static void Show(OnListener listener) {
        StandIn.record("InAppReview.Show");
        StandIn.get("InAppReview.Show", null);
        if (StandIn.get("InAppReview.hold", false)) {
            synchronized (InAppReview.class) { pending = listener; }
            return;
        }
        int result = StandIn.get("InAppReview.result", 1);
        Thread answer = new Thread(() -> listener.onCallback(result), "review");
        answer.start();
        try {
            answer.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    // Answers the held request on a new thread and waits for the listener to return.
    public static void reply(int result) throws InterruptedException {
        OnListener listener;
        synchronized (InAppReview.class) {
            listener = pending;
            pending = null;
        }
        if (listener == null) throw new IllegalStateException("no review request held");
        Thread answer = new Thread(() -> listener.onCallback(result), "review");
        answer.start();
        answer.join();
    }
}
