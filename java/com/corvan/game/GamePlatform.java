package com.corvan.game;

// The device services of the plug-in, answering fixed device values.
public final class GamePlatform {
    private GamePlatform() {}

    public static boolean CopyToClipboard(String text) {
        StandIn.record("CopyToClipboard(" + text + ")");
        boolean copied = StandIn.get("CopyToClipboard", true);
        if (copied) StandIn.answer("GetClipboardText", text);
        return copied;
    }
    public static String GetClipboardText() { return StandIn.get("GetClipboardText", ""); }
    public static String GetUUID() { return StandIn.get("GetUUID", "5f0c7a52-0d1e-4c43-9f55-1b2f3a4c5d6e"); }
    public static boolean OpenUrl(String url) {
        StandIn.record("OpenUrl(" + url + ")");
        return StandIn.get("OpenUrl", true);
    }
    public static boolean IsSimulator() { return StandIn.get("IsSimulator", false); }
    public static boolean HasMicrophonePermissions() { return StandIn.get("HasMicrophonePermissions", true); }
    public static void OpenAppSettings() { StandIn.record("OpenAppSettings"); }
    public static String GetUrlScheme() { return StandIn.get("GetUrlScheme", "corvangame"); }
    public static void ShareUrl(String title, String url) {
        StandIn.get("ShareUrl", null);
        StandIn.record("ShareUrl(" + title + "," + url + ")");
    }
    public static String GetDeviceBrand() { return StandIn.get("GetDeviceBrand", "Corvan"); }
    public static String GetSystemModel() { return StandIn.get("GetSystemModel", "CV-1"); }
    public static String GetOSVersion() { return StandIn.get("GetOSVersion", "Android 13"); }
    public static String GetApplicationVersion() { return StandIn.get("GetApplicationVersion", "1.0.0"); }
    public static int GetApplicationBuildNumber() { return StandIn.get("GetApplicationBuildNumber", 100); }
    public static byte[] GetAppIcon() { return StandIn.get("GetAppIcon", null); }
    public static boolean IsGooglePlayInstalled() { return StandIn.get("IsGooglePlayInstalled", true); }
    public static void Vibrate(int milliseconds) { StandIn.record("Vibrate(" + milliseconds + ")"); }
    public static boolean IsHour24() { return StandIn.get("IsHour24", true); }
}
