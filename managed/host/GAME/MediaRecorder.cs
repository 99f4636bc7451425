using System;
using System.Runtime.CompilerServices;
using System.Threading.Tasks;
using VORODE;

namespace GAME
{
    // Voice recordings in the recording folder, and their playback. The completion actions are
    // called on the plug-in's thread, not the main thread.
    public static class MediaRecorder
    {
        public static string fileExtension { get { return ".amr"; } }

        // The recording folder: the storage root followed by "/media/record".
        public static string path { get { return GetPath(); } }

        // Seconds: the longest recording the plug-in makes, and the shortest the host accepts.
        public static float maxDuration
        {
            get { return GetMaxDuration(); }
            set { SetMaxDuration(value); }
        }

        public static float minDuration
        {
            get { return GetMinDuration(); }
            set { SetMinDuration(value); }
        }

        // Told the full file name of a finished recording, or the empty text when it failed.
        public static void OnRecordCompleted(Action<string> r_onRecordCompleted)
        {
            SetRecordCompleted(r_onRecordCompleted);
        }

        // Told whether a playback ended successfully.
        public static void OnPlayCompleted(Action<bool> r_onPlayCompleted) { SetPlayCompleted(r_onPlayCompleted); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ClearAllListeners();

        public static Task<bool> RequestUserAuthorization()
        {
            HostTask<bool> source = new HostTask<bool>();
            Authorize(source.Complete);
            return source.task;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ClearAllFIles();
        // r_fileName: the recording's name in the folder, without the extension.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void StartRecord(string r_fileName);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void StopRecord();
        // r_fullName: a full file name as the record action reported it.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void StartPlay(string r_fullName);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void StopPlay();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetRecordCompleted(Action<string> r_action);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetPlayCompleted(Action<bool> r_action);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Authorize(Action<bool> r_done);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string GetPath();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float GetMaxDuration();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetMaxDuration(float r_seconds);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float GetMinDuration();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetMinDuration(float r_seconds);
    }
}
