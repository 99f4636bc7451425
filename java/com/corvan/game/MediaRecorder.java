package com.corvan.game;

import java.io.FileOutputStream;
import java.io.IOException;

// The voice recorder. A recording start writes a small file at once; the reports wait until a test
// gives them (authorize, finishRecord, finishPlay), which call the host's listener on a thread of
// the plug-in's own.
public final class MediaRecorder {
    public interface OnListener {
        void OnRequestUserAuthorizationCompleted(boolean success);
        void OnRecordCompleted(boolean success, String fullName);
        void OnPlayCompleted(boolean success, String fullName);
    }

    private static OnListener listener;
    private static String recording = "";
    private static String playing = "";

    private MediaRecorder() {}

    public static synchronized void SetOnListener(OnListener onListener) {
        StandIn.record("MediaRecorder.SetOnListener");
        listener = onListener;
    }

    public static void RequestUserAuthorization() { StandIn.record("RequestUserAuthorization"); }

    public static synchronized boolean StartRecord(String fullName, int longest) throws IOException {
        StandIn.record("StartRecord " + fullName + " " + longest);
        if (!StandIn.get("MediaRecorder.start", true)) return false;
        try (FileOutputStream out = new FileOutputStream(fullName)) {
            out.write("#!AMR\n".getBytes());
        }
        recording = fullName;
        return true;
    }

    public static void StopRecord() { StandIn.record("StopRecord"); }

    public static synchronized boolean StartPlay(String fullName) {
        StandIn.record("StartPlay " + fullName);
        playing = fullName;
        return StandIn.get("MediaRecorder.play", true);
    }

    public static void StopPlay() { StandIn.record("StopPlay"); }

    public static void authorize(boolean success) throws InterruptedException {
        OnListener target = listenerOrFail();
        report(() -> target.OnRequestUserAuthorizationCompleted(success));
    }

    public static void finishRecord(boolean success) throws InterruptedException {
        OnListener target = listenerOrFail();
        String name;
        synchronized (MediaRecorder.class) {
            name = recording;
        }
        report(() -> target.OnRecordCompleted(success, name));
    }

    public static void finishPlay(boolean success) throws InterruptedException {
        OnListener target = listenerOrFail();
        String name;
        synchronized (MediaRecorder.class) {
            name = playing;
        }
        report(() -> target.OnPlayCompleted(success, name));
    }

    private static synchronized OnListener listenerOrFail() {
        if (listener == null) throw new IllegalStateException("no listener set");
        return listener;
    }

    private static void report(Runnable call) throws InterruptedException {
        Thread answer = new Thread(call, "recorder");
        answer.start();
        answer.join();
    }
}
