using System;
using System.Runtime.CompilerServices;
using Engine;

namespace GAME
{
    // The interpreted twins behind the listener components of a scene object (a component searches
    // from its own): by an interpreted listener class (its twins of that class or one deriving it)
    // or by IScriptBehaviourListener (every twin; the single forms look at the first listener
    // component only); any other type answers none. Plural forms answer none rather than an empty
    // array. A none or destroyed object throws a NullReferenceException.
    public static class IScriptBehaviourListenerHelper
    {
        public enum Function { GetComponents = 0, GetComponentsInChildren = 1, GetComponentsInParent = 2 }

        public static IScriptBehaviourListener GetScriptBehaviourListener(SceneObject r_gameObject, Type r_type) { return (IScriptBehaviourListener)Find(From(r_gameObject), r_type, 0, false, true); }
        public static T GetScriptBehaviourListener<T>(SceneObject r_gameObject) where T : IScriptBehaviourListener { return (T)Find(From(r_gameObject), typeof(T), 0, false, true); }
        public static IScriptBehaviourListener[] GetScriptBehaviourListeners(SceneObject r_gameObject, Type r_type) { return Typed<IScriptBehaviourListener>(Find(From(r_gameObject), r_type, 0, false, false)); }
        public static T[] GetScriptBehaviourListeners<T>(SceneObject r_gameObject) where T : IScriptBehaviourListener { return Typed<T>(Find(From(r_gameObject), typeof(T), 0, false, false)); }
        public static IScriptBehaviourListener GetScriptBehaviourListenerInChildren(SceneObject r_gameObject, Type r_type, bool r_includeInactive) { return (IScriptBehaviourListener)Find(From(r_gameObject), r_type, 1, r_includeInactive, true); }
        public static T GetScriptBehaviourListenerInChildren<T>(SceneObject r_gameObject, bool r_includeInactive) where T : IScriptBehaviourListener { return (T)Find(From(r_gameObject), typeof(T), 1, r_includeInactive, true); }
        public static IScriptBehaviourListener[] GetScriptBehaviourListenersInChildren(SceneObject r_gameObject, Type r_type, bool r_includeInactive) { return Typed<IScriptBehaviourListener>(Find(From(r_gameObject), r_type, 1, r_includeInactive, false)); }
        public static T[] GetScriptBehaviourListenersInChildren<T>(SceneObject r_gameObject, bool r_includeInactive) where T : IScriptBehaviourListener { return Typed<T>(Find(From(r_gameObject), typeof(T), 1, r_includeInactive, false)); }
        public static IScriptBehaviourListener GetScriptBehaviourListenerInParent(SceneObject r_gameObject, Type r_type) { return (IScriptBehaviourListener)Find(From(r_gameObject), r_type, 2, false, true); }
        public static T GetScriptBehaviourListenerInParent<T>(SceneObject r_gameObject) where T : IScriptBehaviourListener { return (T)Find(From(r_gameObject), typeof(T), 2, false, true); }
        public static IScriptBehaviourListener[] GetScriptBehaviourListenersInParent(SceneObject r_gameObject, Type r_type, bool r_includeInactive) { return Typed<IScriptBehaviourListener>(Find(From(r_gameObject), r_type, 2, r_includeInactive, false)); }
        public static T[] GetScriptBehaviourListenersInParent<T>(SceneObject r_gameObject, bool r_includeInactive) where T : IScriptBehaviourListener { return Typed<T>(Find(From(r_gameObject), typeof(T), 2, r_includeInactive, false)); }
        public static IScriptBehaviourListener GetScriptBehaviourListener(Component r_component, Type r_type) { return (IScriptBehaviourListener)Find(From(r_component), r_type, 0, false, true); }
        public static T GetScriptBehaviourListener<T>(Component r_component) where T : IScriptBehaviourListener { return (T)Find(From(r_component), typeof(T), 0, false, true); }
        public static IScriptBehaviourListener[] GetScriptBehaviourListeners(Component r_component, Type r_type) { return Typed<IScriptBehaviourListener>(Find(From(r_component), r_type, 0, false, false)); }
        public static T[] GetScriptBehaviourListeners<T>(Component r_component) where T : IScriptBehaviourListener { return Typed<T>(Find(From(r_component), typeof(T), 0, false, false)); }
        public static IScriptBehaviourListener GetScriptBehaviourListenerInChildren(Component r_component, Type r_type, bool r_includeInactive) { return (IScriptBehaviourListener)Find(From(r_component), r_type, 1, r_includeInactive, true); }
        public static T GetScriptBehaviourListenerInChildren<T>(Component r_component, bool r_includeInactive) where T : IScriptBehaviourListener { return (T)Find(From(r_component), typeof(T), 1, r_includeInactive, true); }
        public static IScriptBehaviourListener[] GetScriptBehaviourListenersInChildren(Component r_component, Type r_type, bool r_includeInactive) { return Typed<IScriptBehaviourListener>(Find(From(r_component), r_type, 1, r_includeInactive, false)); }
        public static T[] GetScriptBehaviourListenersInChildren<T>(Component r_component, bool r_includeInactive) where T : IScriptBehaviourListener { return Typed<T>(Find(From(r_component), typeof(T), 1, r_includeInactive, false)); }
        public static IScriptBehaviourListener GetScriptBehaviourListenerInParent(Component r_component, Type r_type) { return (IScriptBehaviourListener)Find(From(r_component), r_type, 2, false, true); }
        public static T GetScriptBehaviourListenerInParent<T>(Component r_component) where T : IScriptBehaviourListener { return (T)Find(From(r_component), typeof(T), 2, false, true); }
        public static IScriptBehaviourListener[] GetScriptBehaviourListenersInParent(Component r_component, Type r_type, bool r_includeInactive) { return Typed<IScriptBehaviourListener>(Find(From(r_component), r_type, 2, r_includeInactive, false)); }
        public static T[] GetScriptBehaviourListenersInParent<T>(Component r_component, bool r_includeInactive) where T : IScriptBehaviourListener { return Typed<T>(Find(From(r_component), typeof(T), 2, r_includeInactive, false)); }

        static long From(SceneObject r_gameObject) { return r_gameObject == null ? 0 : r_gameObject.handle; }

        // A script component on a scene object stands for that object; any other for none.
        static long From(Component r_component)
        {
            ScriptBehaviour script = r_component as ScriptBehaviour;
            if (script == null || script.component == 0) return 0;
            return From(script.gameObject);
        }

        static T[] Typed<T>(object r_found)
        {
            object[] items = (object[])r_found;
            if (items == null) return null;
            T[] typed = new T[items.Length];
            for (int i = 0; i < items.Length; ++i) typed[i] = (T)items[i];
            return typed;
        }

        // r_gameObject: a scene object's number, 0 for none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object Find(long r_gameObject, Type r_type, int r_function, bool r_includeInactive, bool r_single);
    }
}
