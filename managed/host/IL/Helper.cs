using System;
using System.Runtime.CompilerServices;
using Engine;

namespace IL
{
    // Component lookups by interpreted class: a lookup by an interpreted script-component or
    // listener class answers the interpreted instances on the object, its descendants or its
    // ancestors, inactive objects included (the ...T forms also take the listener interface); a
    // plain interpreted class answers none. Any other type is the engine's lookup. The multiple
    // forms answer an object[], or none when a lookup by an interpreted class finds nothing.
    public static class Helper
    {
        public static object GetComponentType(SceneObject r_gameObject, object r_arg) { return Find(r_gameObject.handle, r_arg, 0, true, false); }
        public static object GetComponentsType(SceneObject r_gameObject, object r_arg) { return Find(r_gameObject.handle, r_arg, 0, false, false); }
        public static object GetComponentInChildrenType(SceneObject r_gameObject, object r_arg) { return Find(r_gameObject.handle, r_arg, 1, true, false); }
        public static object GetComponentsInChildrenType(SceneObject r_gameObject, object r_arg) { return Find(r_gameObject.handle, r_arg, 1, false, false); }
        public static object GetComponentInParentType(SceneObject r_gameObject, object r_arg) { return Find(r_gameObject.handle, r_arg, 2, true, false); }
        public static object GetComponentsInParentType(SceneObject r_gameObject, object r_arg) { return Find(r_gameObject.handle, r_arg, 2, false, false); }
        public static object GetComponentT(SceneObject r_gameObject, Type r_type) { return Find(r_gameObject.handle, r_type, 0, true, true); }
        public static object GetComponentsT(SceneObject r_gameObject, Type r_type) { return Find(r_gameObject.handle, r_type, 0, false, true); }
        public static object GetComponentInChildrenT(SceneObject r_gameObject, Type r_type) { return Find(r_gameObject.handle, r_type, 1, true, true); }
        public static object GetComponentsInChildrenT(SceneObject r_gameObject, Type r_type) { return Find(r_gameObject.handle, r_type, 1, false, true); }
        public static object GetComponentInParentT(SceneObject r_gameObject, Type r_type) { return Find(r_gameObject.handle, r_type, 2, true, true); }
        public static object GetComponentsInParentT(SceneObject r_gameObject, Type r_type) { return Find(r_gameObject.handle, r_type, 2, false, true); }

        // r_function: 0 the object, 1 with its descendants, 2 with its ancestors; r_byHandle: the
        // ...T forms, where the type stands for the class itself.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object Find(long r_gameObject, object r_wanted, int r_function, bool r_single, bool r_byHandle);
    }
}
