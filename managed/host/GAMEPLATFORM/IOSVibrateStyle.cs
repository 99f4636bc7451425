namespace GAMEPLATFORM
{
    // The style of an iOS impact vibration; Android does not use it.
    public enum IOSVibrateStyle
    {
        UIImpactFeedbackStyleLight = 0,
        UIImpactFeedbackStyleMedium = 1,
        UIImpactFeedbackStyleHeavy = 2,
        UIImpactFeedbackStyleSoft = 3,
        UIImpactFeedbackStyleRigid = 4,
    }
}
