using System;

namespace Engine
{
    public partial class SceneObject
    {
        // The object's placement; a RectTransform for a UI object.
        public Transform transform { get { return Transform.Of(this); } }

        // An interpreted script component of that class; none for a type that is no
        // script-component class. A class without a parameterless constructor gets its component
        // with no constructor run.
        public Component AddComponent(Type r_type)
        {
            if (r_type == null) throw new ArgumentNullException("r_type");
            return (Component)Add(handle, r_type, true);
        }
    }
}
