namespace Engine.UI
{
    // The data of a pointer event.
    public partial class PointerEventData : BaseEventData
    {
    }
}
