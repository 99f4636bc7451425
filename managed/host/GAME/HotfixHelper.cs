using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using System.Threading.Tasks;
using Engine;

namespace GAME
{
    // Which of its own log lines the game code writes.
    [Flags]
    public enum HotfixLogType
    {
        LOG = 1,
        WARNING = 2,
        ERROR = 4,
    }

    // What the host offers the game code after the hand-over. Main thread only.
    public static class HotfixHelper
    {
        public static HotfixLogType enableLogType
        {
            get { return (HotfixLogType)GetLogType(); }
            set { SetLogType((int)value); }
        }

        // All three flags in a test-mode build, else the given ones.
        public static void EnableHotfixLog(HotfixLogType r_enableLogType) { EnableLog((int)r_enableLogType); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetABFolder();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetUnZipAssetStreamKey();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetQPVersionKey();

        // A new map: changing it leaves the record alone.
        public static Dictionary<string, string> GetQPVersions()
        {
            Dictionary<string, string> versions = new Dictionary<string, string>();
            int count = QPVersionCount();
            for (int i = 0; i < count; i++) versions[QPVersionName(i)] = QPVersionValue(i);
            return versions;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetUrlDownload();

        // The MD5 text recorded for the bundle at that path below the storage root; "" when none.
        public static string GetAssetBundleVersion(string r_fullName)
        {
            return r_fullName == null ? "" : AssetBundleVersion(r_fullName);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void QuitGame();

        // Awaits an engine operation; the routine resumes inside the operation's completion.
        public static TaskAwaiter GetAwaiter(Engine.AsyncOperation r_asyncOp)
        {
            if (r_asyncOp == null) throw new ArgumentNullException("r_asyncOp");
            TaskCompletionSource<object> source = new TaskCompletionSource<object>();
            r_asyncOp.completed += r_done => source.TrySetResult(null);
            return ((Task)source.Task).GetAwaiter();
        }

        // Whether the type is a class of the update assembly.
        public static bool IsHotfixType(Type r_type) { return r_type != null && IsHotfix(r_type); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DestrotGameStartObject();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float GetKeyboardHeight();

        // The built-in icon "Config/icon"; null when missing.
        public static Texture2D GetAppIcon()
        {
            Texture2D icon = null;
            AppIcon((r_handle, r_width, r_height) => icon = Texture2D.FromHost(r_handle, r_width, r_height));
            return icon;
        }
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void AppIcon(Action<long, int, int> r_done);

        // Starts the restart of the client in place and returns at once.
        public static void RestartMainScene(string r_path_loading_scene, string r_name_loading_scene)
        {
            Restart(r_path_loading_scene ?? "", r_name_loading_scene ?? "");
        }

        // The object is destroyed by the next restart.
        public static void RegisterPersistentObject(Engine.SceneObject r_go)
        {
            if (r_go == null) throw new ArgumentNullException("r_go");
            Register(r_go.handle);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DeleteAllAssetsRecords();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetLogType();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetLogType(int r_flags);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void EnableLog(int r_flags);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int QPVersionCount();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string QPVersionName(int r_index);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string QPVersionValue(int r_index);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string AssetBundleVersion(string r_fullName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool IsHotfix(Type r_type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Restart(string r_path, string r_name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Register(long r_handle);
    }
}
