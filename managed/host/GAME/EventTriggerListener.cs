using Engine;
using Engine.UI;

namespace GAME
{
    // The UI event component's callback types, which interpreted methods become.
    public partial class EventTriggerListener
    {
        public delegate void PointerDelegate(SceneObject r_go, PointerEventData r_data);
        public delegate void BasePointerDelegate(SceneObject r_go, BaseEventData r_data);
        public delegate void AxisEventDataDelegate(SceneObject r_go, AxisEventData r_data);
    }
}
