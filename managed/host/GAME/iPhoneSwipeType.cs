namespace GAME
{
    // Which edge swipe counts as going back.
    public enum iPhoneSwipeType
    {
        Any = 0,
        LeftToRight = 1,
        RightToLeft = 2,
    }
}
