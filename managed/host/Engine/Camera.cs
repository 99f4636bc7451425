namespace Engine
{
    // The engine's camera. The headless engine renders nothing and has no camera object; UI hit
    // tests take none, which means the screen itself.
    public sealed class Camera
    {
        Camera() {}
    }
}
