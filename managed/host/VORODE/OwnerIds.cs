using System.Runtime.CompilerServices;
using System.Threading;

namespace VORODE
{
    // Owners of host requests are told apart by an id given on first use and kept for the owner's
    // lifetime (by identity: two objects equal by value are two owners). The host never holds the
    // owner itself, and ids are never reused; 0 stands for none.
    internal static class OwnerIds
    {
        static readonly ConditionalWeakTable<object, OwnerId> s_owners = new ConditionalWeakTable<object, OwnerId>();
        static long s_lastOwnerId;

        sealed class OwnerId
        {
            public readonly long value = Interlocked.Increment(ref s_lastOwnerId);
        }

        public static long Of(object r_owner)
        {
            return r_owner == null ? 0 : s_owners.GetValue(r_owner, _ => new OwnerId()).value;
        }
    }
}
