using System;
using System.Runtime.CompilerServices;

namespace Engine
{
    // A scene object's placement relative to its parent, and its place in the hierarchy. The face
    // reads and writes its scene object's values; once the object is destroyed its operations fail
    // with a null reference. Main thread only.
    public class Transform
    {
        internal const int kLocalPosition = 0, kLocalScale = 3, kLocalEulerAngles = 6, kAnchoredPosition3D = 9, kSizeDelta = 12;

        readonly SceneObject m_gameObject;

        internal Transform(SceneObject r_gameObject) { m_gameObject = r_gameObject; }

        internal static Transform Of(SceneObject r_object)
        {
            if ((object)r_object == null) return null;
            return IsRect(r_object.handle) ? new RectTransform(r_object) : new Transform(r_object);
        }

        public SceneObject gameObject { get { return m_gameObject; } }
        public string name { get { return m_gameObject.name; } }

        public Vector3 localPosition { get { return Get3(kLocalPosition); } set { Set3(kLocalPosition, value); } }
        public Vector3 localScale { get { return Get3(kLocalScale); } set { Set3(kLocalScale, value); } }
        public Vector3 localEulerAngles { get { return Get3(kLocalEulerAngles); } set { Set3(kLocalEulerAngles, value); } }
        public Quaternion localRotation
        {
            get { return Quaternion.Euler(localEulerAngles); }
        }

        // None for a root object.
        public Transform parent
        {
            get { return Of(SceneObject.FromHost(ParentOf(m_gameObject.handle))); }
            set { SetParent(value); }
        }

        public void SetParent(Transform r_parent)
        {
            SetParentOf(m_gameObject.handle, (object)r_parent == null ? 0 : r_parent.m_gameObject.handle);
        }

        public int childCount { get { return ChildCount(m_gameObject.handle); } }

        // An index outside 0 to childCount - 1 fails with an out-of-range error.
        public Transform GetChild(int r_index)
        {
            long child = ChildAt(m_gameObject.handle, r_index);
            if (child == 0) throw new ArgumentOutOfRangeException("r_index", "Transform child out of bounds");
            return Of(SceneObject.FromHost(child));
        }

        // The direct child of that name; none when there is none.
        public Transform Find(string r_name)
        {
            if (r_name == null) throw new ArgumentNullException("r_name");
            return Of(SceneObject.FromHost(ChildNamed(m_gameObject.handle, r_name)));
        }

        internal Vector3 Get3(int r_field)
        {
            long handle = m_gameObject.handle;
            return new Vector3(Get(handle, r_field), Get(handle, r_field + 1), Get(handle, r_field + 2));
        }

        internal void Set3(int r_field, Vector3 r_value)
        {
            long handle = m_gameObject.handle;
            Set(handle, r_field, r_value.x);
            Set(handle, r_field + 1, r_value.y);
            Set(handle, r_field + 2, r_value.z);
        }

        // r_field: the float's place in localPosition, localScale, localEulerAngles,
        // anchoredPosition3D (three each) and sizeDelta (two).
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern float Get(long r_handle, int r_field);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Set(long r_handle, int r_field, float r_value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool IsRect(long r_handle);

        // 0 for none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long ParentOf(long r_handle);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetParentOf(long r_handle, long r_parent);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int ChildCount(long r_handle);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long ChildAt(long r_handle, int r_index);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long ChildNamed(long r_handle, string r_name);
    }

    // The placement of a UI object: a transform with an anchored position and a size.
    public class RectTransform : Transform
    {
        internal RectTransform(SceneObject r_gameObject) : base(r_gameObject) {}

        public Vector3 anchoredPosition3D { get { return Get3(kAnchoredPosition3D); } set { Set3(kAnchoredPosition3D, value); } }
        public Vector2 anchoredPosition
        {
            get { return anchoredPosition3D; }
            set { anchoredPosition3D = new Vector3(value.x, value.y, anchoredPosition3D.z); }
        }
        public Vector2 sizeDelta
        {
            get { long h = gameObject.handle; return new Vector2(Get(h, kSizeDelta), Get(h, kSizeDelta + 1)); }
            set { long h = gameObject.handle; Set(h, kSizeDelta, value.x); Set(h, kSizeDelta + 1, value.y); }
        }
    }
}
