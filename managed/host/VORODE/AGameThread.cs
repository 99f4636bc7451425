using System;
using System.Runtime.CompilerServices;

namespace VORODE
{
    // The base of a worker thread: the host runs OnThreadUpdate on a thread of its own every
    // updateMillisecond milliseconds (never more often than every 200 ms) until it answers false
    // or throws, or Abort() is called. OnStart runs on the thread calling Start(), OnAbort on the
    // thread that stops it. Dispose() runs OnDispose, which stops the worker unless a subclass
    // does otherwise. Start, Abort and Dispose are for the main thread.
    public abstract class AGameThread : IDisposable
    {
        readonly long m_host;

        protected AGameThread() { m_host = Bind(this); }

        public void Start() { Start(m_host); }
        public void Abort() { Abort(m_host); }
        public bool IsRunning { get { return Running(m_host); } }
        public void Dispose() { Dispose(m_host); }

        protected abstract bool OnThreadUpdate(float r_deltaTime);
        protected abstract int updateMillisecond { get; }
        protected virtual void OnStart(AGameThread r_thread) { }
        protected virtual void OnAbort(AGameThread r_thread) { }
        protected virtual void OnDispose() { BaseDispose(m_host); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long Bind(AGameThread r_self);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Start(long r_host);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Abort(long r_host);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Running(long r_host);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Dispose(long r_host);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void BaseDispose(long r_host);
    }
}
