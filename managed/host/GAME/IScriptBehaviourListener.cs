using Engine;

namespace GAME
{
    // Implemented by interpreted listener classes; each message is given the scene object.
    public interface IScriptBehaviourListener
    {
        void OnAwake(SceneObject r_gameObject);
        void OnStart(SceneObject r_gameObject);
        void OnEnable(SceneObject r_gameObject);
        void OnDisable(SceneObject r_gameObject);
        void OnDestroy(SceneObject r_gameObject);
    }
}
