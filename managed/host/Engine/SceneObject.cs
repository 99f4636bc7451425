using System;
using System.Runtime.CompilerServices;

namespace Engine
{
    // An object of the engine's scene, as interpreted code names it. The face refers to the host
    // object without keeping it in the scene; once the object is destroyed its operations fail
    // with a null reference.
    public partial class SceneObject
    {
        internal readonly long handle;

        SceneObject(long r_handle) { handle = r_handle; }

        ~SceneObject() { Release(handle); }

        // None for the handle 0 (no object).
        internal static SceneObject FromHost(long r_handle)
        {
            return r_handle == 0 ? null : new SceneObject(r_handle);
        }

        // A new root object of the scene built from an object template (an asset loaded from a
        // bundle or the built-in resources), its components awake.
        public static SceneObject Instantiate(Object r_template)
        {
            if ((object)r_template == null) throw new ArgumentNullException("r_template");
            return FromHost(Place(r_template.handle));
        }

        public string name { get { return Name(handle); } }
        public bool activeSelf { get { return ActiveSelf(handle); } }
        public void SetActive(bool r_active) { SetActiveOf(handle, r_active); }

        // An interpreted script component of class T, its constructor run and its creation
        // messages delivered; none for a type that is no script-component class.
        public T AddComponent<T>() where T : Component { return (T)Add(handle, typeof(T), false); }

        public T GetComponent<T>()
        {
            T host;
            return TryHostComponent(out host) ? host : (T)Find(handle, typeof(T), 0, false, true);
        }
        public T GetComponentInChildren<T>() { return (T)Find(handle, typeof(T), 1, false, true); }
        public T GetComponentInChildren<T>(bool includeInactive) { return (T)Find(handle, typeof(T), 1, includeInactive, true); }
        public T GetComponentInParent<T>() { return (T)Find(handle, typeof(T), 2, false, true); }
        public T[] GetComponents<T>() { return Typed<T>(Find(handle, typeof(T), 0, false, false)); }
        public T[] GetComponentsInChildren<T>() { return Typed<T>(Find(handle, typeof(T), 1, false, false)); }
        public T[] GetComponentsInChildren<T>(bool includeInactive) { return Typed<T>(Find(handle, typeof(T), 1, includeInactive, false)); }
        public T[] GetComponentsInParent<T>() { return Typed<T>(Find(handle, typeof(T), 2, false, false)); }
        public T[] GetComponentsInParent<T>(bool includeInactive) { return Typed<T>(Find(handle, typeof(T), 2, includeInactive, false)); }

        // None stays none: a lookup by an interpreted class that finds nothing answers none.
        static T[] Typed<T>(object r_found)
        {
            object[] items = (object[])r_found;
            if (items == null) return null;
            T[] typed = new T[items.Length];
            for (int i = 0; i < items.Length; ++i) typed[i] = (T)items[i];
            return typed;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long Place(long r_template);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string Name(long r_handle);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool ActiveSelf(long r_handle);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetActiveOf(long r_handle, bool r_active);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object Add(long r_handle, Type r_type, bool r_byTypeObject);

        // r_scope: 0 the object, 1 with its descendants, 2 with its ancestors. A single lookup
        // answers the instance or none, a multiple one an object[].
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object Find(long r_handle, Type r_type, int r_scope, bool r_includeInactive, bool r_single);

        // Any thread (finalizers).
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Release(long r_handle);
    }
}
