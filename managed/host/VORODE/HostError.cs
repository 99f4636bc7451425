using System;

namespace VORODE
{
    // A host outcome handed over as its error text: null for success (the empty text), else an
    // exception with that message.
    internal static class HostError
    {
        internal static Exception Of(string r_error)
        {
            return string.IsNullOrEmpty(r_error) ? null : new Exception(r_error);
        }
    }
}
