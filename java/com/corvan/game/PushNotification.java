package com.corvan.game;

import java.util.HashSet;
import java.util.Set;

// Push token, push messages and local notifications. A test delivers a token or a message with
// token / message, which call the host's listener on a thread of the plug-in's own.
public final class PushNotification {
    public interface OnListener {
        void onToken(String token, int error, String exception);
        boolean onMessage(String data, int messageType);
    }

    private static OnListener listener;
    private static final Set<Integer> SCHEDULED = new HashSet<>();

    private PushNotification() {}

    public static synchronized void OnInitialize(OnListener given) {
        StandIn.record("PushNotification.OnInitialize");
        listener = given;
    }

    public static String GetData() { return StandIn.get("PushNotification.data", null); }
    public static int GetMessageType() { return StandIn.get("PushNotification.type", 0); }

    public static boolean NotificationDelay(int id, String title, String content, float delay, String params) {
        StandIn.record("NotificationDelay(" + id + "," + title + "," + content + "," + delay + "," + params + ")");
        synchronized (SCHEDULED) { SCHEDULED.add(id); }
        return true;
    }

    public static void StopNotificationDelay(int id) {
        synchronized (SCHEDULED) { SCHEDULED.remove(id); }
    }

    public static boolean ContainsNotificationDelay(int id) {
        synchronized (SCHEDULED) { return SCHEDULED.contains(id); }
    }

    public static boolean ContainsPermission() { return StandIn.get("PushNotification.permission", true); }
    public static void OpenSettings() { StandIn.record("PushNotification.OpenSettings"); }

    private static synchronized OnListener current() {
        if (listener == null) throw new IllegalStateException("OnInitialize was not called");
        return listener;
    }

    public static void token(String token, int error, String exception) throws InterruptedException {
        OnListener target = current();
        Thread push = new Thread(() -> target.onToken(token, error, exception), "push");
        push.start();
        push.join();
    }

    // The host's answer to the message.
    public static boolean message(String data, int messageType) throws InterruptedException {
        OnListener target = current();
        boolean[] answer = new boolean[1];
        Thread push = new Thread(() -> answer[0] = target.onMessage(data, messageType), "push");
        push.start();
        push.join();
        return answer[0];
    }
}
