package com.corvan.game;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

// What the stand-ins of the app's Java side were asked, in order, and the answers a test set for
// them. The stand-ins answer like a device with fixed values unless told otherwise.
public final class StandIn {
    private static final List<String> EVENTS = new ArrayList<>();
    private static final Map<String, Object> ANSWERS = new HashMap<>();
    private static final Map<String, String> FAILURES = new HashMap<>();

    private StandIn() {}

    public static synchronized void record(String event) { EVENTS.add(event); }

    // The events so far, joined by "|", and forgets them.
    public static synchronized String take() {
        String joined = String.join("|", EVENTS);
        EVENTS.clear();
        return joined;
    }

    public static synchronized void answer(String key, Object value) { ANSWERS.put(key, value); }
    public static void answerText(String key, String value) { answer(key, value); }
    public static void answerInt(String key, int value) { answer(key, value); }
    public static void answerBool(String key, boolean value) { answer(key, value); }
    public static void answerBytes(String key, byte[] value) { answer(key, value); }
    public static void answerNull(String key) { answer(key, null); }
    // The next calls of key throw an IllegalStateException with the message.
    public static synchronized void fail(String key, String message) { FAILURES.put(key, message); }

    public static synchronized void reset() {
        EVENTS.clear();
        ANSWERS.clear();
        FAILURES.clear();
    }

    @SuppressWarnings("unchecked")
    public static synchronized <T> T get(String key, T fallback) {
        String failure = FAILURES.get(key);
        if (failure != null) throw new IllegalStateException(failure);
        return ANSWERS.containsKey(key) ? (T) ANSWERS.get(key) : fallback;
    }
}
