namespace Engine.UI
{
    // The data of a move (axis) event.
    public partial class AxisEventData : BaseEventData
    {
    }
}
