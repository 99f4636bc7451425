namespace Engine
{
    // A behaviour on a scene object, as interpreted code sees it. Lookups from a component search
    // from its scene object.
    public abstract class Component
    {
        internal Component() {}

        // None for a component that belongs to no scene object.
        public abstract SceneObject gameObject { get; }
        public Transform transform { get { return Of().transform; } }

        public T GetComponent<T>() { return Of().GetComponent<T>(); }
        public T GetComponentInChildren<T>() { return Of().GetComponentInChildren<T>(); }
        public T GetComponentInChildren<T>(bool includeInactive) { return Of().GetComponentInChildren<T>(includeInactive); }
        public T GetComponentInParent<T>() { return Of().GetComponentInParent<T>(); }
        public T[] GetComponents<T>() { return Of().GetComponents<T>(); }
        public T[] GetComponentsInChildren<T>() { return Of().GetComponentsInChildren<T>(); }
        public T[] GetComponentsInChildren<T>(bool includeInactive) { return Of().GetComponentsInChildren<T>(includeInactive); }
        public T[] GetComponentsInParent<T>() { return Of().GetComponentsInParent<T>(); }
        public T[] GetComponentsInParent<T>(bool includeInactive) { return Of().GetComponentsInParent<T>(includeInactive); }

        SceneObject Of()
        {
            SceneObject owner = gameObject;
            if (owner == null) throw new System.NullReferenceException("Object reference not set to an instance of an object.");
            return owner;
        }
    }
}
