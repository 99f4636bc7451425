using System;
using System.Runtime.CompilerServices;
using System.Threading.Tasks;

namespace VORODE
{
    // An asset loader of one kind (built-in resources or asset bundles), as ResManager makes it.
    // Main thread only.
    public interface IAssetLoader : IDisposable
    {
        bool OnInitialize();
        bool log { get; set; }
        int platform { get; set; }
        string platformName { get; set; }
        Engine.Object Load(string r_path, string r_name);
        Engine.Object Load(string r_path, string r_name, Type r_systemTypeInstance);
        TObject Load<TObject>(string r_path, string r_name) where TObject : Engine.Object;
        Engine.Object[] LoadAll(string r_path);
        Engine.Object[] LoadAll(string r_path, Type r_systemTypeInstance);
        bool LoadScene(string r_path, string r_name);
        // The asynchronous forms complete on the main thread, in a later frame; an awaiting
        // routine resumes inside the completion.
        void LoadAsync(string r_path, string r_name, Action<Engine.Object> r_loadFinishCallBack);
        Task<Engine.Object> LoadAsyncTask(string r_path, string r_name);
        Task<Engine.Object> LoadAsyncTask(string r_path, string r_name, Type r_systemTypeInstance);
        Task<TObject> LoadAsyncTask<TObject>(string r_path, string r_name) where TObject : Engine.Object;
        void LoadAllAsync(string r_path, Action<Engine.Object[]> r_loadFinishCallBack);
        Task<Engine.Object[]> LoadAllAsyncTask(string r_path);
        Task<bool> LoadSceneAsyncTask(string r_path, string r_name);
    }

    public static partial class ResManager
    {
        // A new loader of that kind; the caller disposes it.
        public static IAssetLoader CreateAssetLoader(EABLoadType r_loadType)
        {
            long loader = CreateLoader((int)r_loadType);
            return loader == 0 ? null : new HostAssetLoader(loader);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long CreateLoader(int r_loadType);
    }

    // The host's loader behind its number.
    sealed class HostAssetLoader : IAssetLoader
    {
        readonly long m_loader;
        bool m_disposed;

        internal HostAssetLoader(long r_loader) { m_loader = r_loader; }

        ~HostAssetLoader() { Release(m_loader); }

        public void Dispose()
        {
            if (m_disposed) return;
            m_disposed = true;
            DisposeLoader(m_loader);
        }

        public bool OnInitialize() { return Initialize(m_loader); }
        public bool log { get { return GetLog(m_loader); } set { SetLog(m_loader, value); } }
        public int platform { get { return GetPlatform(m_loader); } set { SetPlatform(m_loader, value); } }
        public string platformName { get { return GetPlatformName(m_loader); } set { SetPlatformName(m_loader, value ?? ""); } }

        public Engine.Object Load(string r_path, string r_name) { return Engine.Object.FromHost(LoadOne(m_loader, r_path ?? "", r_name ?? "", null)); }

        public Engine.Object Load(string r_path, string r_name, Type r_systemTypeInstance)
        {
            return Engine.Object.FromHost(LoadOne(m_loader, r_path ?? "", r_name ?? "", Engine.Object.TypeName(r_systemTypeInstance)));
        }

        public TObject Load<TObject>(string r_path, string r_name) where TObject : Engine.Object
        {
            return Load(r_path, r_name, typeof(TObject)) as TObject;
        }

        public Engine.Object[] LoadAll(string r_path) { return Engine.Object.FromHostArray(LoadEvery(m_loader, r_path ?? "", null)); }

        public Engine.Object[] LoadAll(string r_path, Type r_systemTypeInstance)
        {
            return Engine.Object.FromHostArray(LoadEvery(m_loader, r_path ?? "", Engine.Object.TypeName(r_systemTypeInstance)));
        }

        public bool LoadScene(string r_path, string r_name) { return Scene(m_loader, r_path ?? "", r_name ?? ""); }

        public void LoadAsync(string r_path, string r_name, Action<Engine.Object> r_loadFinishCallBack)
        {
            Action<long> done = null;
            if (r_loadFinishCallBack != null) done = r_handle => r_loadFinishCallBack(Engine.Object.FromHost(r_handle));
            LoadOneAsync(m_loader, r_path ?? "", r_name ?? "", done);
        }

        public Task<Engine.Object> LoadAsyncTask(string r_path, string r_name) { return Loading<Engine.Object>(r_path, r_name, null); }

        public Task<Engine.Object> LoadAsyncTask(string r_path, string r_name, Type r_systemTypeInstance)
        {
            return Loading<Engine.Object>(r_path, r_name, Engine.Object.TypeName(r_systemTypeInstance));
        }

        public Task<TObject> LoadAsyncTask<TObject>(string r_path, string r_name) where TObject : Engine.Object
        {
            return Loading<TObject>(r_path, r_name, Engine.Object.TypeName(typeof(TObject)));
        }

        Task<TObject> Loading<TObject>(string r_path, string r_name, string r_type) where TObject : Engine.Object
        {
            HostTask<TObject> source = new HostTask<TObject>();
            LoadOneTask(m_loader, r_path ?? "", r_name ?? "", r_type,
                        r_handle => source.Complete(Engine.Object.FromHost(r_handle) as TObject));
            return source.task;
        }

        public void LoadAllAsync(string r_path, Action<Engine.Object[]> r_loadFinishCallBack)
        {
            Action<long> done = null;
            if (r_loadFinishCallBack != null) done = r_array => r_loadFinishCallBack(Engine.Object.FromHostArray(r_array));
            LoadEveryAsync(m_loader, r_path ?? "", done);
        }

        public Task<Engine.Object[]> LoadAllAsyncTask(string r_path)
        {
            HostTask<Engine.Object[]> source = new HostTask<Engine.Object[]>();
            LoadEveryTask(m_loader, r_path ?? "", null, r_array => source.Complete(Engine.Object.FromHostArray(r_array)));
            return source.task;
        }

        public Task<bool> LoadSceneAsyncTask(string r_path, string r_name)
        {
            HostTask<bool> source = new HostTask<bool>();
            SceneTask(m_loader, r_path ?? "", r_name ?? "", source.Complete);
            return source.task;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void LoadOneAsync(long r_loader, string r_path, string r_name, Action<long> r_done);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void LoadEveryAsync(long r_loader, string r_path, Action<long> r_done);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void LoadOneTask(long r_loader, string r_path, string r_name, string r_type, Action<long> r_done);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void LoadEveryTask(long r_loader, string r_path, string r_type, Action<long> r_done);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SceneTask(long r_loader, string r_path, string r_name, Action<bool> r_done);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void DisposeLoader(long r_loader);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Initialize(long r_loader);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetLog(long r_loader);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetLog(long r_loader, bool r_value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetPlatform(long r_loader);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetPlatform(long r_loader, int r_value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string GetPlatformName(long r_loader);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetPlatformName(long r_loader, string r_value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long LoadOne(long r_loader, string r_path, string r_name, string r_type);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long LoadEvery(long r_loader, string r_path, string r_type);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Scene(long r_loader, string r_path, string r_name);
        // Any thread (finalizers).
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Release(long r_loader);
    }
}
