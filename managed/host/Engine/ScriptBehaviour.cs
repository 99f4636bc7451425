using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace Engine
{
    // The engine's script-component base: an interpreted class deriving it lives on a scene object
    // (SceneObject.AddComponent) behind a host component that passes it the engine's messages by
    // name ("Awake", "Start", "Update", "OnEnable", "OnDisable", "OnDestroy", ...) and runs its
    // timed calls. One made with new gets a host component of no scene object: it takes timed
    // calls, but no messages or frames reach it, so they never come due; its gameObject is null,
    // and lookups from it and frame routines fail with a null reference.
    public class ScriptBehaviour : Component
    {
        // The host component's number: given before the class's constructor runs when the
        // component is added to a scene object, else taken by the constructor.
        long m_component;
        SceneObject m_gameObject;
        List<Coroutine> m_routines;  // started here, for StopCoroutine by enumerator

        internal long component { get { return m_component; } }

        // Added to a scene object, the instance was bound to its component before this runs.
        protected ScriptBehaviour()
        {
            if (m_component == 0) m_component = Bind(this);
        }

        // The host component goes on the main thread later.
        ~ScriptBehaviour()
        {
            if (m_component != 0) Release(m_component);
        }

        // Called by the host when the component is added, before the constructor runs.
        void BindHost(long r_component) { m_component = r_component; }

        // Asked of the host each time: a destroyed component belongs to no scene object any more,
        // so lookups from it fail instead of searching from its old object.
        public override SceneObject gameObject
        {
            get
            {
                SceneObject current = SceneObject.FromHost(GameObjectOf(m_component));
                if (current == null) m_gameObject = null;
                else if (m_gameObject == null) m_gameObject = current;
                return m_gameObject;
            }
        }

        public bool enabled
        {
            get { return IsEnabled(m_component); }
            set { SetEnabled(m_component, value); }
        }

        // Calls the parameterless method r_methodName after r_time seconds of frames.
        public void Invoke(string r_methodName, float r_time) { InvokeLater(m_component, r_methodName, r_time); }

        // The same, then every r_repeatRate seconds (never again for a rate of 0 or less).
        public void InvokeRepeating(string r_methodName, float r_time, float r_repeatRate)
        {
            InvokeRepeatedly(m_component, r_methodName, r_time, r_repeatRate);
        }

        public void CancelInvoke() { CancelAll(m_component); }
        public void CancelInvoke(string r_methodName) { CancelNamed(m_component, r_methodName); }
        public bool IsInvoking() { return IsInvokingAny(m_component); }
        public bool IsInvoking(string r_methodName) { return IsInvokingNamed(m_component, r_methodName); }

        // Runs r_routine (an iterator of the game's code) as a frame routine of this component: its
        // first step at once, then one step per frame after Update, while the component lives. A
        // step yields null (the next frame), another routine (run to its end first) or a
        // Coroutine (waited for). A step that throws is one error line and ends the routine.
        public Coroutine StartCoroutine(IEnumerator r_routine)
        {
            if (r_routine == null) throw new System.ArgumentNullException("r_routine");
            Coroutine started = new Coroutine(m_component, StartRoutine(m_component, r_routine), r_routine);
            if (m_routines == null) m_routines = new List<Coroutine>();
            m_routines.RemoveAll(r => !IsRoutineRunning(m_component, r.routine));
            if (started.routine != 0) m_routines.Add(started);
            return started;
        }

        public void StopCoroutine(Coroutine r_routine)
        {
            if (r_routine != null) StopRoutine(m_component, r_routine.routine);
        }

        // Stops the routines started here with this enumerator.
        public void StopCoroutine(IEnumerator r_routine)
        {
            if (r_routine == null || m_routines == null) return;
            foreach (Coroutine started in m_routines.ToArray())
                if (ReferenceEquals(started.enumerator, r_routine)) StopRoutine(m_component, started.routine);
        }

        public void StopAllCoroutines() { StopAllRoutines(m_component); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long StartRoutine(long r_component, IEnumerator r_routine);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void StopRoutine(long r_component, long r_routine);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void StopAllRoutines(long r_component);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool IsRoutineRunning(long r_component, long r_routine);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long Bind(ScriptBehaviour r_self);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long GameObjectOf(long r_component);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool IsEnabled(long r_component);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetEnabled(long r_component, bool r_enabled);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void InvokeLater(long r_component, string r_methodName, float r_time);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void InvokeRepeatedly(long r_component, string r_methodName, float r_time, float r_repeatRate);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void CancelAll(long r_component);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void CancelNamed(long r_component, string r_methodName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool IsInvokingAny(long r_component);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool IsInvokingNamed(long r_component, string r_methodName);

        // Any thread (finalizers).
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Release(long r_component);
    }
}
