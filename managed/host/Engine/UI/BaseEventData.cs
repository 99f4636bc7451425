namespace Engine.UI
{
    // The data of a UI event.
    public partial class BaseEventData
    {
    }
}
