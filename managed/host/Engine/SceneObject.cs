namespace Engine
{
    // An object of the engine's scene, as interpreted code names it.
    public partial class SceneObject
    {
    }
}
