using System;
using System.Runtime.CompilerServices;

namespace VORODE
{
    // Frame-driven timers: callbacks after a number of seconds or frames, and delays that routines
    // await. r_class is the owner (by identity; a request without one counts down and calls
    // nothing); a non-empty r_tag makes a request unique per owner and tag while it is pending.
    // Main thread only.
    public sealed class Schedule
    {
        static readonly Schedule s_instance = new Schedule();

        Schedule() { }

        public static Schedule instance { get { return s_instance; } }

        // r_callback runs on the first frame whose frame times, counted since now, exceed r_delay
        // seconds; at once when r_delay is not positive.
        public void DelayToDo(object r_class, float r_delay, Action r_callback, string r_tag = "")
        {
            PutDelay(OwnerIds.Of(r_class), r_delay, r_callback, r_tag);
        }

        public void DelayToDo<T>(object r_class, float r_delay, Action<T> r_callback, T r_arg, string r_tag = "")
        {
            PutDelay(OwnerIds.Of(r_class), r_delay, WithArg(r_callback, r_arg), r_tag);
        }

        // r_callback runs on the (r_count + 1)-th frame from now; at once when r_count is not
        // positive.
        public void DelayFrameRate(object r_class, int r_count, Action r_callback, string r_tag = "")
        {
            PutFrames(OwnerIds.Of(r_class), r_count, r_callback, r_tag);
        }

        public void DelayFrameRate<T>(object r_class, int r_count, Action<T> r_callback, T r_arg, string r_tag = "")
        {
            PutFrames(OwnerIds.Of(r_class), r_count, WithArg(r_callback, r_arg), r_tag);
        }

        // Ends the owner's request with that tag; its key stays taken until the next frame.
        public void StopScheduleByTag(object r_class, string r_tag)
        {
            StopByTag(OwnerIds.Of(r_class), r_tag);
        }

        // Ends the owner's requests, or every request (awaited delays included, which then never
        // complete) when r_class is null.
        public void Clean(object r_class = null)
        {
            CleanOwner(OwnerIds.Of(r_class));
        }

        // An awaiter the host's scheduler completes, on the main thread, once r_delay seconds of
        // frame time have passed.
        public Awaiter Delay(float r_delay)
        {
            Awaiter awaiter = new Awaiter();
            CompleteAfter(r_delay, awaiter);
            return awaiter;
        }

        // The same, ended early at the next frame by r_token.Cancel().
        public Awaiter Delay(float r_delay, out SchduleDelayToken r_token)
        {
            Awaiter awaiter = new Awaiter();
            r_token = new SchduleDelayToken(CompleteAfterWithToken(r_delay, awaiter));
            return awaiter;
        }

        // The payload is bound here, so the host keeps one callback shape for every payload type.
        static Action WithArg<T>(Action<T> r_callback, T r_arg)
        {
            if (r_callback == null) return null;
            return () => r_callback(r_arg);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void PutDelay(long r_owner, float r_delay, Action r_callback, string r_tag);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void PutFrames(long r_owner, int r_count, Action r_callback, string r_tag);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void StopByTag(long r_owner, string r_tag);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void CleanOwner(long r_owner);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void CompleteAfter(float r_delay, Awaiter r_awaiter);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long CompleteAfterWithToken(float r_delay, Awaiter r_awaiter);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void CancelToken(long r_token);
    }
}
