using System;
using System.Runtime.CompilerServices;

namespace GAME
{
    // Push token and messages, relayed to the one listener the game registers, and local
    // notifications. The listener is called on the plug-in's thread; what it throws is logged and
    // a message then answers false.
    public static partial class PushNotification
    {
        // The app's state when a push message arrived, as the plug-in reports it.
        public enum MessageType
        {
            AWAKE = 0,
            BACKGROUND = 1,
            INACTIVE = 2,
        }

        // The game's receiver of the push token and of push messages.
        public interface IListener
        {
            // r_error non-zero: no token, r_exception says why.
            void OnTokenRefresh(string r_token, int r_error, string r_exception);
            // The answer goes back to the plug-in.
            bool OnMessageReceive(MessageType r_message_type, string r_message);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void OnInitialize();

        // Null clears the listener; a listener gets the last token and a message the plug-in holds.
        public static void SetLintener(IListener r_lintener)
        {
            if (r_lintener == null)
            {
                SetHostLintener(null, null);
                return;
            }
            SetHostLintener(r_lintener.OnTokenRefresh,
                            (r_type, r_message) => r_lintener.OnMessageReceive((MessageType)r_type, r_message));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void StopNotificationDelay(int r_id);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool ContainsNotificationDelay(int r_id);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool ContainsPermission();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void OpenSettings();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetHostLintener(Action<string, int, string> r_onToken, Func<int, string, bool> r_onMessage);
    }
}
