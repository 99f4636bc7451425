using System.Runtime.CompilerServices;

namespace VORODE
{
    // Frame-driven timers. Main thread only.
    public sealed class Schedule
    {
        static readonly Schedule s_instance = new Schedule();

        Schedule() { }

        public static Schedule instance { get { return s_instance; } }

        // An awaiter the host's scheduler completes, on the main thread, once r_delay seconds of
        // frame time have passed.
        public Awaiter Delay(float r_delay)
        {
            Awaiter awaiter = new Awaiter();
            CompleteAfter(r_delay, awaiter);
            return awaiter;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void CompleteAfter(float r_delay, Awaiter r_awaiter);
    }
}
