using System.Runtime.CompilerServices;

namespace GAME
{
    // The game servers' records as the boot read them: the seed's addresses and switches, and the
    // sub-version file's service addresses and room-server endpoints. Main thread only.
    public static partial class ServerUrlInfomation
    {
        // One room-server endpoint.
        public class UDPUrl
        {
            public UDPUrl() { url = ""; }
            public string url { get; set; }
            public int port { get; set; }
        }

        // Which host list a list call means.
        enum List
        {
            Api = 0,
            Login = 1,
            AffPixel = 2,
            AffOapp = 3,
            AffDown = 4,
        }

        public static string downloadAB { get { return GetText(0); } set { SetText(0, value ?? ""); } }
        public static string downloadABFolder { get { return GetText(1); } set { SetText(1, value ?? ""); } }
        public static string subver { get { return GetText(2); } set { SetText(2, value ?? ""); } }
        public static string downloadAddress { get { return GetText(3); } set { SetText(3, value ?? ""); } }
        public static string versionCode { get { return GetText(4); } set { SetText(4, value ?? ""); } }
        public static bool abUpdateEnable { get { return GetAbUpdateEnable(); } set { SetAbUpdateEnable(value); } }

        // Null until a sub-version file was read.
        public static string[] apiUrls { get { return Read(List.Api); } set { Write(List.Api, value); } }
        public static string[] loginUrls { get { return Read(List.Login); } set { Write(List.Login, value); } }
        public static string[] affPixelUrls { get { return Read(List.AffPixel); } set { Write(List.AffPixel, value); } }
        public static string[] affOappUrls { get { return Read(List.AffOapp); } set { Write(List.AffOapp, value); } }
        public static string[] affDownUrls { get { return Read(List.AffDown); } set { Write(List.AffDown, value); } }

        public static UDPUrl[] roomUrls
        {
            get
            {
                int count = RoomCount();
                if (count < 0) return null;
                UDPUrl[] rooms = new UDPUrl[count];
                for (int i = 0; i < count; ++i) rooms[i] = new UDPUrl { url = RoomHost(i), port = RoomPort(i) };
                return rooms;
            }
            set
            {
                RoomsReset(value != null);
                if (value == null) return;
                foreach (UDPUrl room in value)
                    if (room != null) RoomAdd(room.url ?? "", room.port);
            }
        }

        static string[] Read(List r_list)
        {
            int count = ListCount((int)r_list);
            if (count < 0) return null;
            string[] items = new string[count];
            for (int i = 0; i < count; ++i) items[i] = ListItem((int)r_list, i);
            return items;
        }

        static void Write(List r_list, string[] r_items)
        {
            ListReset((int)r_list, r_items != null);
            if (r_items == null) return;
            foreach (string item in r_items) ListAdd((int)r_list, item ?? "");
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string GetText(int r_which);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetText(int r_which, string r_value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetAbUpdateEnable();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetAbUpdateEnable(bool r_value);

        // -1 for a list that is none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int ListCount(int r_list);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string ListItem(int r_list, int r_index);

        // An empty list, or none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void ListReset(int r_list, bool r_present);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void ListAdd(int r_list, string r_item);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int RoomCount();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string RoomHost(int r_index);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int RoomPort(int r_index);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void RoomsReset(bool r_present);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void RoomAdd(string r_host, int r_port);
    }
}
