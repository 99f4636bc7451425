using System.Runtime.CompilerServices;
using Engine;

namespace GAME
{
    // A UI image drawn as a disc of segments filled up to a fraction, found with
    // GetComponent<CircleImage>(). New settings show at the image's next build. Main thread only.
    public class CircleImage : Component
    {
        long m_component;
        SceneObject m_gameObject;
        // A face of no component keeps its settings itself.
        int m_segements = 100;
        float m_showPercent = 1f;
        bool m_accurateRaycast;

        public CircleImage() {}

        public override SceneObject gameObject { get { return m_gameObject; } }

        public int segements
        {
            get { return m_component == 0 ? m_segements : (int)Get(m_component, 0); }
            set { if (m_component == 0) m_segements = value; else Set(m_component, 0, value); }
        }

        public float showPercent
        {
            get { return m_component == 0 ? m_showPercent : Get(m_component, 1); }
            set { if (m_component == 0) m_showPercent = value; else Set(m_component, 1, value); }
        }

        public bool accurateRaycast
        {
            get { return m_component == 0 ? m_accurateRaycast : Get(m_component, 2) != 0f; }
            set { if (m_component == 0) m_accurateRaycast = value; else Set(m_component, 2, value ? 1f : 0f); }
        }

        // Whether a screen point hits the image: with accurateRaycast only inside the disc of the
        // last build, else anywhere the image's rectangle answers. A face of no component is hit
        // everywhere.
        public virtual bool IsRaycastLocationValid(Vector2 sp, Camera eventCamera)
        {
            return m_component == 0 || Hit(m_component, sp.x, sp.y);
        }

        // The object's circle image; null when it has none.
        internal static Component On(SceneObject r_object)
        {
            long component = Find(r_object.handle);
            if (component == 0) return null;
            CircleImage face = new CircleImage();
            face.m_component = component;
            face.m_gameObject = r_object;
            return face;
        }

        ~CircleImage()
        {
            if (m_component != 0) Release(m_component);
        }

        // 0 when the object has none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long Find(long r_gameObject);

        // r_field: 0 segements, 1 showPercent, 2 accurateRaycast (0 or 1).
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float Get(long r_component, int r_field);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Set(long r_component, int r_field, float r_value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Hit(long r_component, float r_x, float r_y);

        // Any thread (finalizers).
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Release(long r_component);
    }
}
