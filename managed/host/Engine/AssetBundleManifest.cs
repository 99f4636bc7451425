namespace Engine
{
    // The asset that records which bundle depends on which; its type selects it in typed loads.
    public class AssetBundleManifest : Object
    {
        internal AssetBundleManifest(long r_handle) : base(r_handle) {}
    }
}
