using System;
using VORODE;

namespace RURIZODEVU
{
    // A plain service of game code, one per type T, made at its first use (from any thread, under
    // the type's lock) and ticked every frame and every fixed step on the main thread. When the
    // host releases its persistent objects (quit or restart) the singleton releases itself; the
    // next read makes a fresh one.
    public abstract class Singleton<T> where T : Singleton<T>, new()
    {
        static T m_instance;
        static readonly object m_lock = new object();

        Action m_update;
        Action m_fixedUpdate;
        Action m_release;

        public static T instance
        {
            get
            {
                T live = m_instance;
                if (live != null) return live;
                lock (m_lock)
                {
                    if (m_instance != null) return m_instance;
                    T made = new T();
                    m_instance = made;
                    made.OnInit();
                    made.Register();
                    return made;
                }
            }
        }

        // Releases the live instance (its OnRelease); nothing when there is none.
        public static void DestroySelf()
        {
            T live = m_instance;
            if (live != null) live.OnRelease();
        }

        protected virtual void OnInit() {}

        // Stops the ticks and forgets the instance.
        protected virtual void OnRelease()
        {
            T live = m_instance;
            if (live != null) live.Unregister();
            m_instance = null;
        }

        protected virtual void OnUpdate() {}
        protected virtual void OnFixedUpdate() {}

        void Register()
        {
            m_update = OnUpdate;
            m_fixedUpdate = OnFixedUpdate;
            m_release = OnRelease;
            GameFrameEvent.instance.AddEvent(GameFrameEvent.EventType.Update, m_update);
            GameFrameEvent.instance.AddEvent(GameFrameEvent.EventType.FixedUpdate, m_fixedUpdate);
            GameFrameEvent.instance.AddEvent(GameFrameEvent.EventType.OnApplicationQuit, m_release);
        }

        void Unregister()
        {
            if (m_update == null) return;
            GameFrameEvent.instance.RemoveEvent(GameFrameEvent.EventType.Update, m_update);
            GameFrameEvent.instance.RemoveEvent(GameFrameEvent.EventType.FixedUpdate, m_fixedUpdate);
            GameFrameEvent.instance.RemoveEvent(GameFrameEvent.EventType.OnApplicationQuit, m_release);
            m_update = null;
        }
    }
}
