namespace GAME
{
    // The push-notification facade's types that interpreted code implements and receives.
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
    }
}
