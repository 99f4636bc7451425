using System;
using System.Runtime.CompilerServices;
using System.Threading;

namespace VORODE
{
    // The road from other threads back to the main thread, and delayed calls on the host's checker
    // thread. The delegates are held by the host until they have run (or were cancelled).
    public sealed class GameThreadSingleton
    {
        static readonly GameThreadSingleton s_instance = new GameThreadSingleton();

        GameThreadSingleton() { }

        public static GameThreadSingleton instance { get { return s_instance; } }

        public void Cache() { }

        // Any thread: r_action(r_arg) runs on the main thread in the next frame's drain (or in the
        // current one, when a call of that drain posts it).
        public GameThreadMainThreadArgs RunOnMainThread(Action<object> r_action, object r_arg)
        {
            GameThreadMainThreadArgs call = new GameThreadMainThreadArgs(r_action, r_arg);
            PostToMainThread(call.Run, null);
            return call;
        }

        // Any thread: r_action runs on the checker thread after r_delayTime seconds.
        public void DelayToDo(object r_class, float r_delayTime, Action r_action, string r_tag = null)
        {
            DelaySeconds(OwnerKey(r_class), r_delayTime, r_action, r_tag);
        }

        public void DelayToDo(object r_class, int r_miniSecond, Action r_action, string r_tag = null)
        {
            DelayMilliseconds(OwnerKey(r_class), r_miniSecond, r_action, r_tag);
        }

        public void CancelDelayToDo(object r_class, string r_tag)
        {
            Cancel(OwnerKey(r_class), r_tag);
        }

        static long OwnerKey(object r_class)
        {
            return OwnerIds.Of(r_class);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void PostToMainThread(Action<object> r_action, object r_arg);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void DelaySeconds(long r_owner, float r_delayTime, Action r_action, string r_tag);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void DelayMilliseconds(long r_owner, int r_miniSecond, Action r_action, string r_tag);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Cancel(long r_owner, string r_tag);
    }
}
