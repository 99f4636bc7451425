namespace VORODE
{
    // Which loader a resource-manager call goes to; every value other than RESOURCE is the bundle
    // loader.
    public enum EABLoadType
    {
        AB = 0,
        RESOURCE = 1,
    }
}
