using System.Runtime.CompilerServices;
using JsonTree;

namespace GAME
{
    public static partial class ServerUrlInfomation
    {
        // A copy of the seed's or the sub-version file's member under that key when it is an object
        // or an array; null and false for a missing member and for a single text, number or truth
        // value.
        public static bool TryGetValue(string r_key, out JsonNode r_value)
        {
            string text = r_key == null ? null : ValueText(r_key);
            r_value = text == null ? null : JsonNode.Parse(text);
            return (object)r_value != null;
        }

        // The member's JSON text, or null.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string ValueText(string r_key);
    }

    public static partial class PushNotification
    {
        // A local notification after the delay in seconds (at least 0.1 s), with its parameters
        // (none for no parameters) handed to the platform as JSON text. False without a platform.
        public static bool NotificationDelay(int r_id, string r_title, string r_content, float r_delay, JsonNode r_params)
        {
            return NotificationDelayText(r_id, r_title ?? "", r_content ?? "", r_delay,
                                         (object)r_params == null ? null : r_params.ToString());
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool NotificationDelayText(int r_id, string r_title, string r_content, float r_delay, string r_params);
    }

    public static partial class BranchIO
    {
        // The data of the links that led to the app; an empty object when there is none.
        public static JsonNode GetFirstReferringParams() { return Referring(true); }
        public static JsonNode GetLatestReferringParams() { return Referring(false); }

        static JsonNode Referring(bool r_first)
        {
            JsonNode node = JsonNode.Parse(ReferringText(r_first));
            return (object)node == null ? new JsonObject() : node;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string ReferringText(bool r_first);
    }
}
