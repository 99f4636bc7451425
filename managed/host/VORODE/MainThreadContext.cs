using System;
using System.Runtime.CompilerServices;
using System.Threading;

namespace VORODE
{
    // The main thread's synchronization context, installed by the host when it loads the update
    // assembly. Continuations that interpreted code awaits on the main thread come back to it
    // through the host's main-thread queue, inside a frame, and so do the failures of async void
    // methods started there: the host runs each posted call guarded and writes what it throws as one
    // error line, so an ordinary bug in game code is never rethrown on a pool thread (which would
    // end the process).
    public sealed class MainThreadContext : SynchronizationContext
    {
        static int s_mainThread = -1;

        MainThreadContext() { }

        public override void Post(SendOrPostCallback d, object state)
        {
            if (d == null) throw new ArgumentNullException("d");
            PostToMainThread(d, state);
        }

        // On the main thread at once; from another thread through the queue, waiting until it ran.
        public override void Send(SendOrPostCallback d, object state)
        {
            if (d == null) throw new ArgumentNullException("d");
            if (Thread.CurrentThread.ManagedThreadId == s_mainThread)
            {
                d(state);
                return;
            }
            using (ManualResetEvent done = new ManualResetEvent(false))
            {
                Exception failure = null;
                PostToMainThread(o =>
                {
                    try { d(o); }
                    catch (Exception e) { failure = e; }
                    finally { done.Set(); }
                }, state);
                done.WaitOne();
                if (failure != null) throw new System.Reflection.TargetInvocationException(failure);
            }
        }

        public override SynchronizationContext CreateCopy() { return this; }

        // Run by the host on the main thread. Failures that no context catches (a thread or pool
        // item of the game's own, a finalizer) are reported by the host itself; the empty handler
        // only keeps the runtime from printing them a second time.
        static void Install()
        {
            s_mainThread = Thread.CurrentThread.ManagedThreadId;
            SetSynchronizationContext(new MainThreadContext());
            AppDomain.CurrentDomain.UnhandledException += (sender, e) => { };
        }

        // Any thread: queues d(state) for the host's next main-thread drain.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void PostToMainThread(SendOrPostCallback d, object state);
    }
}
