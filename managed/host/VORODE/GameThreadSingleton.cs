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

        // By name, for code that holds no delegate: the type forms run a public static method of
        // that name, the object form the given object's public instance method (inherited ones
        // included). None when the type or object is none or has no such method.
        public GameThreadMainThreadArgs RunOnMainThread(Type r_type, string r_method, params object[] r_args)
        {
            if (r_type == null || r_method == null) return null;
            System.Reflection.MethodInfo method = r_type.GetMethod(r_method,
                System.Reflection.BindingFlags.Public | System.Reflection.BindingFlags.Static);
            if (method == null) return null;
            return RunOnMainThread(_ => method.Invoke(null, r_args), null);
        }

        public GameThreadMainThreadArgs RunOnMainThread(object r_class, string r_method, params object[] r_args)
        {
            if (r_class == null || r_method == null) return null;
            System.Reflection.MethodInfo method = r_class.GetType().GetMethod(r_method,
                System.Reflection.BindingFlags.Public | System.Reflection.BindingFlags.Instance);
            if (method == null) return null;
            return RunOnMainThread(_ => method.Invoke(r_class, r_args), null);
        }

        public GameThreadMainThreadArgs RunOnMainThread<T>(string r_method, params object[] r_args)
        {
            return RunOnMainThread(typeof(T), r_method, r_args);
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
