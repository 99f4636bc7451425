using System;
using System.Collections.Generic;

namespace Engine
{
    public partial class SceneObject
    {
        // The host components with a managed face, each with how GetComponent<T>() finds it on an
        // object (null when the object has none).
        static readonly Dictionary<Type, Func<SceneObject, Component>> s_hostComponents =
            new Dictionary<Type, Func<SceneObject, Component>> {
                {typeof(GAME.CircleImage), GAME.CircleImage.On},
                {typeof(GAME.EventTriggerListener), GAME.EventTriggerListener.On},
            };

        // Whether T is a host component with a managed face, and then its face on this object.
        bool TryHostComponent<T>(out T r_found)
        {
            Func<SceneObject, Component> find;
            if (!s_hostComponents.TryGetValue(typeof(T), out find))
            {
                r_found = default(T);
                return false;
            }
            r_found = (T)(object)find(this);
            return true;
        }
    }
}
