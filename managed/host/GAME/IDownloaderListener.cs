namespace GAME
{
    // The owner of a transfer: progress from 0 to 1, the outcome (the empty text meaning success)
    // and whether the owner wants the transfer stopped. A second outcome is to be ignored.
    public interface IDownloaderListener
    {
        void OnUpdate(float r_process);
        void OnComplete(string r_exception);
        bool OnCancel();
    }
}
