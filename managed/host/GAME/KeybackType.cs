namespace GAME
{
    // Which key event counts as the back key.
    public enum KeybackType
    {
        KeyDown = 0,
        KeyUp = 1,
    }
}
