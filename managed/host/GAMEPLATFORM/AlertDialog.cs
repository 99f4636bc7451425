namespace GAMEPLATFORM
{
    public static partial class AlertDialog
    {
        // The button that closed a native dialog.
        public enum Result
        {
            POSITION = 0,
            NEGATIVE = 1,
            NEUTRA = 2,
        }
    }
}
