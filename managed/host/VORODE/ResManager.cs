using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using System.Threading.Tasks;

namespace VORODE
{
    // The resource manager: loads assets from the asset bundles in storage (any load type but
    // RESOURCE) or from the built-in resources (RESOURCE). Absent assets are null; callbacks and
    // tasks complete once, on the main thread, with null or false on failure. The built-in
    // resources offer neither asynchronous load-all nor scenes: those throw. Generic forms give the
    // asset only when it is a TObject. Main thread only.
    public static partial class ResManager
    {
        public static bool RES_EDITOR { get { return GetResEditor(); } }

        // Silences (or restores) the information lines of the shared loaders; errors stay.
        public static bool showLog { set { SetShowLog(value); } }

        public static string GetPlatformName() { return PlatformName(); }

        public static Engine.Object Load(string r_path, string r_name, EABLoadType r_loadType)
        {
            return Engine.Object.FromHost(LoadOne(r_path, r_name, null, (int)r_loadType));
        }

        public static TObject Load<TObject>(string r_path, string r_name, EABLoadType r_loadType)
            where TObject : Engine.Object
        {
            return Engine.Object.FromHost(LoadOne(r_path, r_name, Engine.Object.TypeName(typeof(TObject)),
                                                  (int)r_loadType)) as TObject;
        }

        public static Engine.Object Load(string r_path, string r_name, Type r_systemTypeInstance, EABLoadType r_loadType)
        {
            return Engine.Object.FromHost(LoadOne(r_path, r_name, Engine.Object.TypeName(r_systemTypeInstance),
                                                  (int)r_loadType));
        }

        public static void LoadAsync(string r_path, string r_name, EABLoadType r_loadType,
                                     Action<Engine.Object> r_loadFinishCallBack)
        {
            LoadOneAsync(r_path, r_name, null, (int)r_loadType, Deliver(r_loadFinishCallBack));
        }

        public static void LoadAsync<TObject>(string r_path, string r_name, EABLoadType r_loadType,
                                              Action<TObject> r_loadFinishCallBack) where TObject : Engine.Object
        {
            Action<long> done = null;
            if (r_loadFinishCallBack != null) done = r_handle => r_loadFinishCallBack(Engine.Object.FromHost(r_handle) as TObject);
            LoadOneAsync(r_path, r_name, Engine.Object.TypeName(typeof(TObject)), (int)r_loadType, done);
        }

        public static void LoadAsync(string r_path, string r_name, Type r_systemTypeInstance, EABLoadType r_loadType,
                                     Action<Engine.Object> r_loadFinishCallBack)
        {
            LoadOneAsync(r_path, r_name, Engine.Object.TypeName(r_systemTypeInstance), (int)r_loadType,
                         Deliver(r_loadFinishCallBack));
        }

        // A routine awaiting the task on the main thread resumes inside the load's completion.
        public static Task<Engine.Object> LoadAsyncTask(string r_path, string r_name, EABLoadType r_loadType)
        {
            return LoadAsyncTask<Engine.Object>(r_path, r_name, null, r_loadType);
        }

        public static Task<TObject> LoadAsyncTask<TObject>(string r_path, string r_name, EABLoadType r_loadType)
            where TObject : Engine.Object
        {
            return LoadAsyncTask<TObject>(r_path, r_name, Engine.Object.TypeName(typeof(TObject)), r_loadType);
        }

        public static Task<Engine.Object> LoadAsyncTask(string r_path, string r_name, Type r_systemTypeInstance,
                                                        EABLoadType r_loadType)
        {
            return LoadAsyncTask<Engine.Object>(r_path, r_name, Engine.Object.TypeName(r_systemTypeInstance), r_loadType);
        }

        public static Engine.Object[] LoadAll(string r_path, EABLoadType r_loadType)
        {
            return Engine.Object.FromHostArray(LoadEvery(r_path, null, (int)r_loadType));
        }

        public static TObject[] LoadAll<TObject>(string r_path, EABLoadType r_loadType) where TObject : Engine.Object
        {
            return Only<TObject>(Engine.Object.FromHostArray(LoadEvery(r_path, Engine.Object.TypeName(typeof(TObject)),
                                                                       (int)r_loadType)));
        }

        public static Engine.Object[] LoadAll(string r_path, Type r_systemTypeInstance, EABLoadType r_loadType)
        {
            return Engine.Object.FromHostArray(LoadEvery(r_path, Engine.Object.TypeName(r_systemTypeInstance),
                                                         (int)r_loadType));
        }

        public static void LoadAllAsync(string r_path, EABLoadType r_loadType, Action<Engine.Object[]> r_loadFinishCallBack)
        {
            LoadEveryAsync(r_path, null, (int)r_loadType, DeliverAll(r_loadFinishCallBack));
        }

        public static void LoadAllAsync<TObject>(string r_path, EABLoadType r_loadType,
                                                 Action<TObject[]> r_loadFinishCallBack) where TObject : Engine.Object
        {
            Action<long> done = null;
            if (r_loadFinishCallBack != null)
                done = r_array => r_loadFinishCallBack(Only<TObject>(Engine.Object.FromHostArray(r_array)));
            LoadEveryAsync(r_path, Engine.Object.TypeName(typeof(TObject)), (int)r_loadType, done);
        }

        public static void LoadAllAsync(string r_path, Type r_systemTypeInstance, EABLoadType r_loadType,
                                        Action<Engine.Object[]> r_loadFinishCallBack)
        {
            LoadEveryAsync(r_path, Engine.Object.TypeName(r_systemTypeInstance), (int)r_loadType,
                           DeliverAll(r_loadFinishCallBack));
        }

        public static Task<Engine.Object[]> LoadAllAsyncTask(string r_path, EABLoadType r_loadType)
        {
            HostTask<Engine.Object[]> source = new HostTask<Engine.Object[]>();
            LoadEveryAsyncTask(r_path, null, (int)r_loadType, r_array => source.Complete(Engine.Object.FromHostArray(r_array)));
            return source.task;
        }

        public static Task<TObject[]> LoadAllAsyncTask<TObject>(string r_path, EABLoadType r_loadType)
            where TObject : Engine.Object
        {
            HostTask<TObject[]> source = new HostTask<TObject[]>();
            LoadEveryAsyncTask(r_path, Engine.Object.TypeName(typeof(TObject)), (int)r_loadType,
                               r_array => source.Complete(Only<TObject>(Engine.Object.FromHostArray(r_array))));
            return source.task;
        }

        public static Task<Engine.Object[]> LoadAllAsyncTask(string r_path, Type r_systemTypeInstance,
                                                             EABLoadType r_loadType)
        {
            HostTask<Engine.Object[]> source = new HostTask<Engine.Object[]>();
            LoadEveryAsyncTask(r_path, Engine.Object.TypeName(r_systemTypeInstance), (int)r_loadType,
                               r_array => source.Complete(Engine.Object.FromHostArray(r_array)));
            return source.task;
        }

        // Makes the scene bundle at r_path available to scene loading; true when it is one.
        public static bool LoadScene(string r_path, string r_name, EABLoadType r_loadType)
        {
            return LoadSceneBundle(r_path, r_name, (int)r_loadType);
        }

        public static Task<bool> LoadSceneAsyncTask(string r_path, string r_name, EABLoadType r_loadType)
        {
            HostTask<bool> source = new HostTask<bool>();
            LoadSceneBundleAsyncTask(r_path, r_name, (int)r_loadType, source.Complete);
            return source.task;
        }

        public static void LoadSceneAsync(string r_path, string r_name, EABLoadType r_loadType,
                                          Action<bool> r_loadFinishCallBack)
        {
            LoadSceneBundleAsync(r_path, r_name, (int)r_loadType, r_loadFinishCallBack);
        }

        public static Engine.AsyncOperation UnloadUnusedResourcesAssets() { return UnloadUnused(); }

        public static void UnloadResourcesAsset(Engine.Object r_object)
        {
            UnloadResource((object)r_object == null ? 0 : r_object.handle);
        }

        public static void UnloadAssetBundleAsset(string r_path, bool r_releaseDependencies, bool r_unloadAllLoadedObjects)
        {
            UnloadBundle(r_path, r_releaseDependencies, r_unloadAllLoadedObjects);
        }

        public static void UnloadAssetBundleAsset(Func<string, bool> r_selector, bool r_unloadAllLoadedObjects)
        {
            UnloadSelected(r_selector, r_unloadAllLoadedObjects);
        }

        public static void UnloadAllBundleAsset(bool r_unloadAllLoadedObjects) { UnloadAll(r_unloadAllLoadedObjects); }

        static Task<TObject> LoadAsyncTask<TObject>(string r_path, string r_name, string r_type, EABLoadType r_loadType)
            where TObject : Engine.Object
        {
            HostTask<TObject> source = new HostTask<TObject>();
            LoadOneAsyncTask(r_path, r_name, r_type, (int)r_loadType,
                             r_handle => source.Complete(Engine.Object.FromHost(r_handle) as TObject));
            return source.task;
        }

        static Action<long> Deliver(Action<Engine.Object> r_callback)
        {
            if (r_callback == null) return null;
            return r_handle => r_callback(Engine.Object.FromHost(r_handle));
        }

        static Action<long> DeliverAll(Action<Engine.Object[]> r_callback)
        {
            if (r_callback == null) return null;
            return r_array => r_callback(Engine.Object.FromHostArray(r_array));
        }

        // The elements that are live TObjects, in order; null for null.
        static TObject[] Only<TObject>(Engine.Object[] r_all) where TObject : Engine.Object
        {
            if (r_all == null) return null;
            List<TObject> typed = new List<TObject>();
            foreach (Engine.Object item in r_all)
            {
                TObject asset = item as TObject;
                if (asset) typed.Add(asset);
            }
            return typed.ToArray();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetResEditor();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetShowLog(bool r_value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string PlatformName();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long LoadOne(string r_path, string r_name, string r_type, int r_loadType);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void LoadOneAsync(string r_path, string r_name, string r_type, int r_loadType, Action<long> r_done);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void LoadOneAsyncTask(string r_path, string r_name, string r_type, int r_loadType,
                                            Action<long> r_complete);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long LoadEvery(string r_path, string r_type, int r_loadType);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void LoadEveryAsync(string r_path, string r_type, int r_loadType, Action<long> r_done);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void LoadEveryAsyncTask(string r_path, string r_type, int r_loadType, Action<long> r_complete);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool LoadSceneBundle(string r_path, string r_name, int r_loadType);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void LoadSceneBundleAsyncTask(string r_path, string r_name, int r_loadType, Action<bool> r_complete);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void LoadSceneBundleAsync(string r_path, string r_name, int r_loadType, Action<bool> r_done);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Engine.AsyncOperation UnloadUnused();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void UnloadResource(long r_handle);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void UnloadBundle(string r_path, bool r_releaseDependencies, bool r_unloadAllLoadedObjects);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void UnloadSelected(Func<string, bool> r_selector, bool r_unloadAllLoadedObjects);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void UnloadAll(bool r_unloadAllLoadedObjects);
    }
}
