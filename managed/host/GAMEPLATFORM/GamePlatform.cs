using System;
using System.Runtime.CompilerServices;
using System.Threading.Tasks;
using Engine;

namespace GAMEPLATFORM
{
    // The device services. Without a device plug-in every operation gives its default, except
    // ShareUrl (NotSupportedException), GetAppIcon (NotImplementedException) and RestartApplication
    // (PlatformNotSupportedException).
    public static class GamePlatform
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool CopyToClipboard(string r_str);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetClipboardText();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetUUID();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool OpenUrl(string r_url);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool IsSimulator();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool HasMicrophonePermissions();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void OpenAppSettings();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetUrlScheme();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ShareUrl(string r_title, string r_url);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetDeviceBrand();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetSystemModel();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetOSVersion();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetApplicationVersion();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int GetApplicationBuildNumber();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool IsGooglePlayInstalled();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool IsHour24();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RestartApplication();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ExitApplication();

        // None when the device has no icon; bytes that are no image give a blank texture.
        public static Texture2D GetAppIcon()
        {
            Texture2D icon = null;
            AppIcon((r_handle, r_width, r_height) => icon = Texture2D.FromHost(r_handle, r_width, r_height));
            return icon;
        }

        public static void Vibrate(IOSVibrateStyle r_style_ios, int r_milliseconds_android)
        {
            VibrateFor((int)r_style_ios, r_milliseconds_android);
        }

        public static bool HasLocationPermissions() { return false; }
        public static bool IsSystemLocationOpened() { return false; }
        public static Task<bool> ShowLocationAuthorizationDialog() { return Task.FromResult(false); }
        public static void OpenSystemLocationSettings() {}

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void AppIcon(Action<long, int, int> r_done);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void VibrateFor(int r_style_ios, int r_milliseconds_android);
    }
}
