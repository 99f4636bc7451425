using System.Net.Sockets;

namespace VORODE.SOCKET.TCP
{
    // A receiver of tagged TCP socket cells; the tag tells the cells apart. The send outcome comes
    // on an I/O thread, the other two on the main thread.
    public interface IMultipleSocketReceiver<TTAG>
    {
        void OnConnectComplete(TTAG r_tag, SocketError r_socketError);
        void OnSendComplete(TTAG r_tag, bool r_success, byte[] r_buffer);
        void OnReceive(TTAG r_tag, byte[] r_buffer);
    }
}
