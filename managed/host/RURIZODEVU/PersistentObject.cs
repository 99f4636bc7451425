using System.Runtime.CompilerServices;
using Engine;
using VORODE;

namespace RURIZODEVU
{
    // A service of game code that lives as a script component on a scene object of its own, named
    // after T, made at its first use, kept across scene loads and ticked every frame and fixed step.
    // A restart of the game destroys it with the host's persistent objects. The engine passes its
    // messages to the interpreted class's own methods only, so the ticks and the release come
    // through the frame events. Main thread only.
    public abstract class PersistentObject<T> : ScriptBehaviour where T : PersistentObject<T>
    {
        static T m_instance;

        public static T instance
        {
            get
            {
                if (m_instance != null && (object)m_instance.gameObject != null && PersistentObjectHost.Alive(m_instance.gameObject.handle))
                    return m_instance;
                m_instance = Create();
                return m_instance;
            }
        }

        // Destroys the live instance's scene object; its OnRelease runs when the engine carries
        // the destruction out.
        public static void DestroySelf()
        {
            T live = m_instance;
            if (live == null || (object)live.gameObject == null) return;
            long holder = live.gameObject.handle;
            live.Release();
            PersistentObjectHost.Destroy(holder);
        }

        protected virtual void OnInit() {}
        protected virtual void OnUpdate() {}
        protected virtual void OnFixedUpdate() {}
        protected virtual void OnRelease() {}

        static T Create()
        {
            SceneObject holder = SceneObject.FromHost(PersistentObjectHost.Make(typeof(T).FullName));
            T made = holder.AddComponent<T>();
            made.OnInit();
            PersistentObjectHost.Register(holder.handle);
            made.m_update = made.OnUpdate;
            made.m_fixedUpdate = made.OnFixedUpdate;
            made.m_release = made.Release;
            GameFrameEvent.instance.AddEvent(GameFrameEvent.EventType.Update, made.m_update);
            GameFrameEvent.instance.AddEvent(GameFrameEvent.EventType.FixedUpdate, made.m_fixedUpdate);
            GameFrameEvent.instance.AddEvent(GameFrameEvent.EventType.OnApplicationQuit, made.m_release);
            return made;
        }

        System.Action m_update;
        System.Action m_fixedUpdate;
        System.Action m_release;

        // Once: stops the ticks, runs OnRelease and forgets the instance.
        void Release()
        {
            if (m_update == null) return;
            GameFrameEvent.instance.RemoveEvent(GameFrameEvent.EventType.Update, m_update);
            GameFrameEvent.instance.RemoveEvent(GameFrameEvent.EventType.FixedUpdate, m_fixedUpdate);
            GameFrameEvent.instance.RemoveEvent(GameFrameEvent.EventType.OnApplicationQuit, m_release);
            m_update = null;
            OnRelease();
            if (ReferenceEquals(m_instance, this)) m_instance = null;
        }
    }

    // The host's side of persistent objects.
    static class PersistentObjectHost
    {
        // A new scene object of that name that survives scene loads.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern long Make(string r_name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Register(long r_gameObject);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool Alive(long r_gameObject);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Destroy(long r_gameObject);
    }
}
