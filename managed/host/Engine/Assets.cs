namespace Engine
{
    // Asset kinds that game code and callback types name. The headless engine draws and plays
    // nothing, so it never makes one of these: they exist for interpreted code to compile against.
    public class Sprite : Object
    {
        internal Sprite(long r_handle) : base(r_handle) {}
    }

    public class Material : Object
    {
        internal Material(long r_handle) : base(r_handle) {}
    }

    public class Shader : Object
    {
        internal Shader(long r_handle) : base(r_handle) {}
    }

    public class AudioClip : Object
    {
        internal AudioClip(long r_handle) : base(r_handle) {}

        // The callbacks a streamed clip reads its samples and its play position with.
        public delegate void SampleReaderCallback(float[] data);
        public delegate void SetPositionCallback(int position);
    }

    // The engine's log-message callback type: the message, its stack text and its kind.
    public static class Application
    {
        public delegate void LogCallback(string condition, string stackTrace, LogType type);
    }

    // The physics messages' arguments of script components ("OnCollisionEnter", "OnTriggerEnter"
    // and their 2D forms). The headless engine has no physics and never sends them; the types let
    // game code that handles them compile and load.
    public sealed class Collision
    {
        Collision() {}
    }

    public sealed class Collision2D
    {
        Collision2D() {}
    }

    public sealed class Collider
    {
        Collider() {}
    }

    public sealed class Collider2D
    {
        Collider2D() {}
    }
}

namespace Engine.Events
{
    // The engine's event callback types.
    public delegate void Action();
    public delegate void Action<T0>(T0 arg0);
}

namespace Engine.UI
{
    // The engine's text input field. The headless engine has no text input; the type carries the
    // validation callback type that game code hands to it.
    public sealed class InputField
    {
        InputField() {}

        public delegate char ValidateInput(string text, int charIndex, char addedChar);
    }
}

namespace Tweening
{
    // The tweening library's callback types.
    public delegate void TweenCallback();
    public delegate T Getter<out T>();
    public delegate void Setter<in T>(T pNewValue);
}

namespace Skeletal
{
    // The skeletal animation runtime's track entry and event, and its callback types.
    public sealed class TrackEntry
    {
        TrackEntry() {}
    }

    public sealed class Event
    {
        Event() {}
    }

    public delegate void TrackEntryDelegate(TrackEntry trackEntry);
    public delegate void TrackEntryEventDelegate(TrackEntry trackEntry, Event e);
}
