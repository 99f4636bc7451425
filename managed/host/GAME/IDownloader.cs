namespace GAME
{
    // What the request runner fetches: an address into a file, with a time limit in seconds of
    // frame time (above 0: of the stall, or of the whole length probe; 0 or less: none).
    public interface IDownloader
    {
        string url { get; }
        string savePath { get; }
        float time_out { get; }
    }
}
