using System;

namespace RURIZODEVU
{
    // The host's dispose-once base: Dispose() sets the flag first, then runs OnDispose(); later calls
    // do nothing. There is no finalizer: an object never disposed never runs OnDispose().
    public class Disposable : IDisposable
    {
        bool m_disposed;

        public bool disposed { get { return m_disposed; } }

        public void Dispose()
        {
            if (m_disposed) return;
            m_disposed = true;
            OnDispose();
        }

        // Release work of derived classes; empty here.
        protected virtual void OnDispose() { }
    }
}
