using System;
using System.Runtime.CompilerServices;

namespace VORODE
{
    // The host's hub of frame, fixed-step, quit and back-key callbacks. Each kind's callbacks run
    // newest registration first; a callback added during a raise first runs at the next raise.
    // Callbacks are not guarded: an exception ends that raise. The hub and its lists go with the
    // host's persistent objects (quit or restart); the next hub starts empty. Main thread only.
    public sealed class GameFrameEvent
    {
        public enum EventType
        {
            Update = 0,
            FixedUpdate = 1,
            OnApplicationQuit = 2,
            OnKeybackDown = 3,
            OnKeybackUp = 4,
            OnIPhoneSwipeRightBegin = 5,
            OnIPhoneSwipeLeftBegin = 6,
            OnIPhoneSwipeRightEnd = 7,
            OnIPhoneSwipeLeftEnd = 8,
        }

        static readonly GameFrameEvent s_instance = new GameFrameEvent();

        GameFrameEvent() { }

        public static GameFrameEvent instance { get { return s_instance; } }

        // Appended to the kind's list; the same callback twice runs twice.
        public void AddEvent(EventType r_type, Action r_callback)
        {
            Add((int)r_type, r_callback);
        }

        // Removes the earliest registration of the kind that equals r_callback as delegates do
        // (same target and method), so a method group converted anew finds its registration.
        public void RemoveEvent(EventType r_type, Action r_callback)
        {
            Remove((int)r_type, r_callback);
        }

        // Whether the back-key kinds run; setting it also tells the app's plug-in.
        public bool enableKeybackEvent
        {
            get { return KeybackEnabled(); }
            set { EnableKeyback(value); }
        }

        // The host asks this when it looks for a registration to remove.
        static bool SameCallback(Action r_registered, Action r_given)
        {
            return r_registered.Equals(r_given);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Add(int r_type, Action r_callback);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Remove(int r_type, Action r_callback);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool KeybackEnabled();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void EnableKeyback(bool r_enable);
    }
}
