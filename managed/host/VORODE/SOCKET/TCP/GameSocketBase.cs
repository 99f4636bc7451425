using System;
using System.Runtime.CompilerServices;
using System.Text;

namespace VORODE.SOCKET.TCP
{
    // A TCP client socket of the host: raw bytes without framing. Set ip, port and optionally
    // connectTimeOut (seconds), log and log_binary; ConnectAsync; wait for the connect outcome;
    // SendBuffer as often as needed; DisConnect. The connect outcome and received chunks (at most
    // 4096 bytes each) come on the main thread, send outcomes on the I/O thread of the send.
    public abstract class GameSocketBase
    {
        internal readonly long m_handle;

        internal GameSocketBase(long r_handle) { m_handle = r_handle; }

        ~GameSocketBase() { Release(m_handle); }

        public string ip { get { return GetIp(m_handle); } set { SetIp(m_handle, value ?? ""); } }
        public int port { get { return GetPort(m_handle); } set { SetPort(m_handle, value); } }
        public bool log { get { return GetLog(m_handle); } set { SetLog(m_handle, value); } }
        public bool log_binary { get { return GetLogBinary(m_handle); } set { SetLogBinary(m_handle, value); } }
        public float connectTimeOut { get { return GetConnectTimeOut(m_handle); } set { SetConnectTimeOut(m_handle, value); } }
        public bool connected { get { return GetConnected(m_handle); } }

        // Replaces the socket when called again.
        public void ConnectAsync() { ConnectAsync(m_handle); }
        // False for a null buffer or no socket; otherwise the outcome comes later.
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

        // Every byte in decimal followed by "," ("1,2,255,"); "" for null or no bytes.
        public static string CONVERT_BYTE_STRING_DOT(byte[] r_byteArray)
        {
            if (r_byteArray == null) return "";
            StringBuilder text = new StringBuilder(r_byteArray.Length * 4);
            foreach (byte b in r_byteArray) text.Append(b).Append(',');
            return text.ToString();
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
        [MethodImpl(MethodImplOptions.InternalCall)] static extern bool GetLogBinary(long r_handle);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void SetLogBinary(long r_handle, bool r_log);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern float GetConnectTimeOut(long r_handle);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void SetConnectTimeOut(long r_handle, float r_seconds);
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
