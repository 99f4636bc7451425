using System;
using System.Runtime.CompilerServices;
using System.Threading.Tasks;
using VORODE;

namespace GAME
{
    // The device position and the location permission. Requests of one kind made while one is under
    // way join it; a position request unanswered for timeOutAltitude seconds completes unsuccessful.
    public static class LocationMgr
    {
        // A position reading (no altitude despite the name).
        public sealed class Altitude
        {
            public Altitude() {}

            internal Altitude(bool r_success, double r_latitude, double r_longitude)
            {
                success = r_success;
                latitude = r_latitude;
                longitude = r_longitude;
            }

            public double latitude { get; private set; }
            public double longitude { get; private set; }
            public bool success { get; private set; }
        }

        // Seconds; 0 or less: no time-out. Read when a batch of requests starts.
        public static float timeOutAltitude
        {
            get { return GetTimeOut(); }
            set { SetTimeOut(value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool HasLocationPermissions();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool IsSystemLocationOpened();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void OpenSystemLocationSettings();

        public static Task<bool> ShowLocationAuthorizationDialog()
        {
            HostTask<bool> source = new HostTask<bool>();
            Authorize(source.Complete);
            return source.task;
        }

        public static Task<Altitude> GetAltitude()
        {
            HostTask<Altitude> source = new HostTask<Altitude>();
            Locate((r_success, r_latitude, r_longitude) =>
                       source.Complete(new Altitude(r_success, r_latitude, r_longitude)));
            return source.task;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float GetTimeOut();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetTimeOut(float r_seconds);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Authorize(Action<bool> r_done);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Locate(Action<bool, double, double> r_done);
    }
}
