using System.Threading.Tasks;

namespace VORODE
{
    // The managed side of a host task: interpreted code awaits `task`; the host completes it on the
    // main thread through Complete, which it receives as a delegate.
    //
    // The source runs its continuations synchronously (no RunContinuationsAsynchronously), so a
    // routine that awaited `task` on the main thread, with no synchronization context of its own,
    // resumes inside the host's completing call: in the frame and at the point where the host task
    // completed, before the host lets go of what it handed over.
    internal sealed class HostTask<T>
    {
        readonly TaskCompletionSource<T> m_source = new TaskCompletionSource<T>(TaskCreationOptions.None);

        public Task<T> task { get { return m_source.Task; } }

        public void Complete(T r_result) { m_source.TrySetResult(r_result); }
    }
}
