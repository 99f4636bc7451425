namespace GAME
{
    // The deep-link facade's listener that interpreted code implements.
    public static partial class BranchIO
    {
        public interface Listener
        {
            // The initialisation parameters, a JSON text as the plug-in gives it.
            void OnInitFinished(string r_params);
            void OnCreateUrlComplete(string r_url, string r_error, int r_error_code);
        }
    }
}
