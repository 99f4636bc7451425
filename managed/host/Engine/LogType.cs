namespace Engine
{
    // The kind of a log message the engine reports to its log-message callback.
    public enum LogType
    {
        Error = 0,
        Assert = 1,
        Warning = 2,
        Log = 3,
        Exception = 4,
    }
}
