using System;
using System.Runtime.CompilerServices;

namespace Engine
{
    // An engine operation that finishes later on the main thread (a bundle, asset or scene load),
    // held by the host. Main thread only.
    public class AsyncOperation
    {
        internal readonly long handle;
        Action<AsyncOperation> m_completed;
        bool m_subscribed;

        internal AsyncOperation(long r_handle) { handle = r_handle; }

        // The host's operation goes on the main thread later. A pending operation keeps this face
        // alive through its completion handler, so this only runs once nothing waits on it.
        ~AsyncOperation() { Release(handle); }

        public bool isDone { get { return IsDone(handle); } }
        public float progress { get { return Progress(handle); } }

        // Raised once, when the operation finishes; a handler added after that runs at once. What
        // a handler throws is logged and the other handlers still run.
        public event Action<AsyncOperation> completed
        {
            add
            {
                if (value == null) return;
                if (IsDone(handle))
                {
                    Run(value);
                    return;
                }
                m_completed += value;
                if (m_subscribed) return;
                m_subscribed = true;
                OnCompleted(handle, Fire);
            }
            remove { m_completed -= value; }
        }

        // None for the handle 0 (no operation).
        internal static AsyncOperation FromHost(long r_handle)
        {
            return r_handle == 0 ? null : new AsyncOperation(r_handle);
        }

        void Fire()
        {
            Action<AsyncOperation> handlers = m_completed;
            m_completed = null;
            if (handlers == null) return;
            foreach (Delegate handler in handlers.GetInvocationList()) Run((Action<AsyncOperation>)handler);
        }

        void Run(Action<AsyncOperation> r_handler)
        {
            try
            {
                r_handler(this);
            }
            catch (Exception e)
            {
                RURIZODEVU.Log.Error(e.Message + "\n" + e.StackTrace);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool IsDone(long r_handle);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float Progress(long r_handle);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void OnCompleted(long r_handle, Action r_fire);

        // Any thread (finalizers).
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Release(long r_handle);
    }
}
