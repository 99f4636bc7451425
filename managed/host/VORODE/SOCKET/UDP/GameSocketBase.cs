using System;
using System.Runtime.CompilerServices;
using System.Text;

namespace VORODE.SOCKET.UDP
{
    // A UDP socket of the host, aimed at one remote endpoint: set ip, port and optionally log;
    // ConnectAsync; wait for the connect outcome; SendBuffer (one datagram each, blocking) as often
    // as needed; DisConnect. To aim elsewhere, DisConnect first. The outcome and the datagrams
    // from the endpoint come on the main thread.
    public abstract class GameSocketBase
    {
        internal readonly long m_handle;

        internal GameSocketBase(long r_handle) { m_handle = r_handle; }

        ~GameSocketBase() { Release(m_handle); }

        public string ip { get { return GetIp(m_handle); } set { SetIp(m_handle, value ?? ""); } }
        public int port { get { return GetPort(m_handle); } set { SetPort(m_handle, value); } }
        public bool log { get { return GetLog(m_handle); } set { SetLog(m_handle, value); } }
        public bool connected { get { return GetConnected(m_handle); } }

        public void ConnectAsync() { ConnectAsync(m_handle); }
        public bool SendBuffer(byte[] r_buffer) { return SendBuffer(m_handle, r_buffer); }
        public void DisConnect() { DisConnect(m_handle); }
        public void OnRelease() { OnRelease(m_handle); }

        public static string CONVERT_BYTE_STRING(byte[] r_data)
        {
            return r_data == null ? "" : Encoding.UTF8.GetString(r_data);
        }

        public static byte[] CONVERT_STRING_BYTE(string r_str)
        {
            return string.IsNullOrEmpty(r_str) ? null : Encoding.UTF8.GetBytes(r_str);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern long Create();
        // Any thread (finalizers): the host socket goes on the main thread later.
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Release(long r_handle);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern string GetIp(long r_handle);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void SetIp(long r_handle, string r_ip);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern int GetPort(long r_handle);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void SetPort(long r_handle, int r_port);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern bool GetLog(long r_handle);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void SetLog(long r_handle, bool r_log);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern bool GetConnected(long r_handle);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void ConnectAsync(long r_handle);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern bool SendBuffer(long r_handle, byte[] r_buffer);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void DisConnect(long r_handle);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void OnRelease(long r_handle);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern int GetTag(long r_handle);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void SetTag(long r_handle, int r_tag);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void RegisterReceiver(long r_handle, object r_receiver);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void UnRegisterReceiver(long r_handle, object r_receiver);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Destroy(long r_handle);
    }
}
