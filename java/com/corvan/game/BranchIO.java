package com.corvan.game;

// Deep links. The referring parameters are fixed texts unless a test sets them; a created link is
// reported at once on a thread of the plug-in's own; initFinished reports the session's parameters.
public final class BranchIO {
    public interface OnListener {
        void onInitFinished(String json);
        void onLinkCreate(int errorCode, String error, String url);
    }

    private static OnListener listener;

    private BranchIO() {}

    public static synchronized void SetListeners(OnListener given) {
        StandIn.record("BranchIO.SetListeners");
        listener = given;
    }

    private static synchronized OnListener current() {
        if (listener == null) throw new IllegalStateException("SetListeners was not called");
        return listener;
    }

    public static String GetFirstReferringParams() {
        return StandIn.get("BranchIO.first", "{\"+clicked_branch_link\":false,\"+is_first_session\":true}");
    }

    public static String GetLatestReferringParams() {
        return StandIn.get("BranchIO.latest", "{\"+clicked_branch_link\":false}");
    }

    public static void CreateUrl(String identifier, String title, String description, String imageUrl, String params)
            throws InterruptedException {
        StandIn.record("CreateUrl(" + identifier + "," + title + "," + description + "," + imageUrl + "," + params + ")");
        OnListener target = current();
        String url = "https://corvan.app.link/" + identifier;
        Thread link = new Thread(() -> target.onLinkCreate(0, "", url), "branch");
        link.start();
        link.join();
    }

    public static void initFinished(String json) throws InterruptedException {
        OnListener target = current();
        Thread init = new Thread(() -> target.onInitFinished(json), "branch");
        init.start();
        init.join();
    }
}
