namespace Engine.UI
{
    public partial class BaseEventData
    {
        // Set by a handler that consumed the event.
        public bool used;
    }

    public partial class PointerEventData
    {
        public Vector2 position;
        public Vector2 delta;
        public int clickCount;
    }

    public partial class AxisEventData
    {
        public Vector2 moveVector;
    }
}
