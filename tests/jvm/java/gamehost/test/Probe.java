package gamehost.test;

import java.nio.charset.StandardCharsets;

// What the JVM bridge's tests call: statics of each kind, an object with state, a Java exception,
// and listeners that Java calls back, on the caller's thread or on a thread of its own.
public final class Probe {
    public static final int ANSWER = 42;
    public static final String GREETING = "héllo 😀";

    public interface Listener {
        void onEvent(String name, int code, boolean flag);
        int measure(String text);
        String describe(long id, double ratio, byte[] data, Object extra);
    }

    private final StringBuilder log = new StringBuilder();

    public static int add(int a, int b) { return a + b; }
    public static long twice(long v) { return 2 * v; }
    public static double half(float v) { return v / 2.0; }
    public static boolean not(boolean v) { return !v; }
    public static String echo(String text) { return text == null ? "<null>" : text + "|" + text.length(); }
    public static byte[] reversed(byte[] data) {
        byte[] out = new byte[data.length];
        for (int i = 0; i < data.length; ++i) out[i] = data[data.length - 1 - i];
        return out;
    }
    public static String nothing() { return null; }
    // A null argument faults in the JVM's own null check (a trapped memory access).
    public static int lengthOf(String text) { return text.length(); }
    public static int fail(String why) { throw new IllegalStateException(why); }
    public static Probe make() { return new Probe(); }

    public Probe append(String text) { log.append(text); return this; }
    public String text() { return log.toString(); }

    // Calls the listener here, and answers what it said.
    public static String callHere(Listener listener) {
        listener.onEvent("here", 7, true);
        int measured = listener.measure("four");
        return measured + ";" + listener.describe(1L << 40, 0.5, "ab".getBytes(StandardCharsets.UTF_8), null);
    }

    // Calls the listener from a new Java thread, and waits for it.
    public static String callFromAThread(Listener listener) throws InterruptedException {
        final String[] out = new String[1];
        Thread thread = new Thread(() -> {
            listener.onEvent(Thread.currentThread().getName(), 9, false);
            out[0] = String.valueOf(listener.measure("threaded"));
        }, "java-side");
        thread.start();
        thread.join();
        return out[0];
    }

    // Calls the listener and reports what the host threw.
    public static String callFailing(Listener listener) {
        try {
            listener.measure("boom");
            return "no failure";
        } catch (RuntimeException e) {
            return e.getMessage();
        }
    }

    public static void collect() {
        for (int i = 0; i < 3; ++i) {
            System.gc();
            try { Thread.sleep(20); } catch (InterruptedException e) { return; }
        }
    }
}
