using System;
using System.Runtime.CompilerServices;
using System.Threading.Tasks;
using VORODE;

namespace GAMEPLATFORM
{
    // The store's review request; only the first one of a process reaches the store, every later
    // one (and one without a review implementation) completes with false at once.
    public static class InAppReview
    {
        public static Task<bool> Show()
        {
            HostTask<bool> source = new HostTask<bool>();
            Show(source.Complete);
            return source.task;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Show(Action<bool> r_done);
    }
}
