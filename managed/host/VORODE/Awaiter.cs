using System;
using System.Runtime.CompilerServices;

namespace VORODE
{
    // What Schedule.Delay hands out, and what interpreted code may make and complete itself: goes
    // from not completed to completed once. Main thread only.
    //
    // Completed() runs the waiting continuation inline, so an awaiting routine resumes on the
    // main thread inside the call that completed it (the host's scheduler tick), not in a later
    // frame or on a pool thread. No synchronization context is involved.
    public class Awaiter : RURIZODEVU.Disposable, INotifyCompletion
    {
        Action m_continuation;
        bool m_completed;

        public bool IsCompleted { get { return m_completed; } }

        // Stored, replacing any earlier one; it runs at the next Completed().
        public virtual void OnCompleted(Action r_continuation)
        {
            m_continuation = r_continuation;
        }

        public void GetResult() { }

        // Sets the flag, then runs the waiting continuation once. A continuation that throws is
        // logged, as the host's awaiter does.
        public void Completed()
        {
            m_completed = true;
            Action continuation = m_continuation;
            m_continuation = null;
            if (continuation == null) return;
            try
            {
                continuation();
            }
            catch (Exception e)
            {
                RURIZODEVU.Log.Error(e.Message);
            }
        }

        // Only sets the flag: an await not begun goes on at once, one already waiting stays.
        public void Cancel() { m_completed = true; }

        public Awaiter GetAwaiter() { return this; }
    }
}
