using System;

namespace VORODE.SOCKET.UDP
{
    // The UDP socket the game makes: it carries the game's tag and tells every registered
    // receiver of each event, with the tag, the last registered first. The host keeps integer
    // tags only: other tag types are refused when the socket is made.
    public sealed class GameSocketMulCell<TTAG> : GameSocketBase
    {
        public GameSocketMulCell() : base(Make()) {}

        public TTAG tag { get { return (TTAG)(object)GetTag(m_handle); } set { SetTag(m_handle, (int)(object)value); } }

        // A null receiver and one already registered are ignored.
        public void RegisterReceiver(IMultipleSocketReceiver<TTAG> r_receiver) { RegisterReceiver(m_handle, r_receiver); }
        public void UnRegisterReceiver(IMultipleSocketReceiver<TTAG> r_receiver) { UnRegisterReceiver(m_handle, r_receiver); }
        // Closes the socket; the tag and the receivers stay.
        public void Destroy() { Destroy(m_handle); }

        static long Make()
        {
            if (typeof(TTAG) != typeof(int)) throw new NotSupportedException("UDP socket tags must be int");
            return Create();
        }
    }
}
