package com.corvan.game;

// LINE login. Both requests wait until a test answers them (login, autoLogin), which call the
// host's listener on a thread of the plug-in's own.
public final class Line {
    public interface OnListener {
        void onLoginCompleted(String json);
        void onAutoLoginCompleted(String json);
    }

    private static OnListener login;
    private static OnListener autoLogin;

    private Line() {}

    public static synchronized void Login(String channelId, OnListener listener) {
        StandIn.record("Line.Login(" + channelId + ")");
        login = listener;
    }

    public static synchronized void AutoLogin(String channelId, OnListener listener) {
        StandIn.record("Line.AutoLogin(" + channelId + ")");
        StandIn.get("Line.AutoLogin", null);
        autoLogin = listener;
    }

    public static void login(String json) throws InterruptedException {
        OnListener listener;
        synchronized (Line.class) {
            listener = login;
            login = null;
        }
        if (listener == null) throw new IllegalStateException("no login held");
        GoogleInAppBilling.run(() -> listener.onLoginCompleted(json));
    }

    public static void autoLogin(String json) throws InterruptedException {
        OnListener listener;
        synchronized (Line.class) {
            listener = autoLogin;
            autoLogin = null;
        }
        if (listener == null) throw new IllegalStateException("no auto-login held");
        GoogleInAppBilling.run(() -> listener.onAutoLoginCompleted(json));
    }
}
