using System;

namespace VORODE.SOCKET.UDP
{
    // A receiver of tagged UDP socket cells; both calls come on the main thread.
    public interface IMultipleSocketReceiver<TTAG>
    {
        void OnReceive(TTAG r_tag, byte[] r_buffer);
        // None for success.
        void OnConnectComplete(TTAG r_tag, Exception r_exception);
    }
}
