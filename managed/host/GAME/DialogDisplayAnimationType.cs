namespace GAME
{
    // How one part of a dialog comes in (SCREEN_BOTTM is the name the scene data uses).
    public enum DialogDisplayAnimationType
    {
        SCREEN_LEFT = 0,
        SCREEN_RIGHT = 1,
        SCREEN_TOP = 2,
        SCREEN_BOTTM = 3,
        TOUCH_POINT = 4,
        SCALE_TO_ONE = 5,
        ALPHA_TO_ONE = 6,
    }
}
