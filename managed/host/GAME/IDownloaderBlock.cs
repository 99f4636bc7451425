namespace GAME
{
    // A byte range of the remote file, first and last byte inclusive, fetched only when use_block.
    public interface IDownloaderBlock
    {
        ulong start_pos { get; }
        ulong end_pos { get; }
        bool use_block { get; }
    }
}
