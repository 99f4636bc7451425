using System.Runtime.CompilerServices;

namespace GAME
{
    // The device locale's country code and language tag, asked of the activity each time; the
    // Java failure reaches the caller where there is no activity.
    public static class CurrentRegion
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetCountryCode();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetLanguageCode();
    }
}
