package com.corvan.game;

// The location service. The permission and position answers wait until a test gives them
// (authorize, locate), which call the host's listener on a thread of the plug-in's own.
public final class LocationMgr {
    public interface OnRequestAuthorizationCompleted {
        void OnCompleted(int result);
    }

    public interface OnGetAltitudeCompleted {
        void OnCompleted(String json);
    }

    private static OnRequestAuthorizationCompleted authorization;
    private static OnGetAltitudeCompleted altitude;

    private LocationMgr() {}

    public static void OnInitialize() { StandIn.record("LocationMgr.OnInitialize"); }
    public static boolean HasLocationPermissions() { return StandIn.get("LocationMgr.permission", true); }
    public static boolean IsSystemLocationOpened() { return StandIn.get("LocationMgr.opened", true); }
    public static void OpenSystemLocationSettings() { StandIn.record("OpenSystemLocationSettings"); }

    public static synchronized void ShowLocationAuthorizationDialog(OnRequestAuthorizationCompleted listener) {
        StandIn.record("ShowLocationAuthorizationDialog");
        authorization = listener;
    }

    public static synchronized void GetAltitude(OnGetAltitudeCompleted listener) {
        StandIn.record("GetAltitude");
        altitude = listener;
    }

    public static void authorize(int result) throws InterruptedException {
        OnRequestAuthorizationCompleted listener;
        synchronized (LocationMgr.class) {
            listener = authorization;
            authorization = null;
        }
        if (listener == null) throw new IllegalStateException("no permission request");
        Thread answer = new Thread(() -> listener.OnCompleted(result), "location");
        answer.start();
        answer.join();
    }

    public static void locate(String json) throws InterruptedException {
        OnGetAltitudeCompleted listener;
        synchronized (LocationMgr.class) {
            listener = altitude;
            altitude = null;
        }
        if (listener == null) throw new IllegalStateException("no position request");
        Thread answer = new Thread(() -> listener.OnCompleted(json), "location");
        answer.start();
        answer.join();
    }
}
