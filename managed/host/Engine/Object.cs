using System.Runtime.CompilerServices;

namespace Engine
{
    // An engine asset held by the host (a text asset, a bundle manifest, ...). Like the engine's
    // own references, a face whose asset was unloaded compares equal to null. Main thread only,
    // except the finalizer.
    public class Object
    {
        internal readonly long handle;

        internal Object(long r_handle) { handle = r_handle; }

        // Any thread: the host's reference goes on the main thread later.
        ~Object() { Release(handle); }

        public string name { get { return Name(handle); } }

        public static implicit operator bool(Object r_object) { return !IsNull(r_object); }

        public static bool operator ==(Object r_a, Object r_b)
        {
            bool aNull = IsNull(r_a);
            bool bNull = IsNull(r_b);
            if (aNull || bNull) return aNull && bNull;
            return Same(r_a.handle, r_b.handle);
        }

        public static bool operator !=(Object r_a, Object r_b) { return !(r_a == r_b); }

        public override bool Equals(object r_other)
        {
            Object other = r_other as Object;
            return (object)other != null && this == other;
        }

        public override int GetHashCode() { return Hash(handle); }

        public override string ToString() { return IsNull(this) ? "null" : name + " (" + GetType().Name + ")"; }

        static bool IsNull(Object r_object) { return (object)r_object == null || !Alive(r_object.handle); }

        // The face of a host asset, of its engine type; null for the handle 0.
        internal static Object FromHost(long r_handle)
        {
            if (r_handle == 0) return null;
            switch (TypeOf(r_handle))
            {
                case "TextAsset":
                    return new TextAsset(r_handle);
                case "AssetBundleManifest":
                    return new AssetBundleManifest(r_handle);
                default:
                    return new Object(r_handle);
            }
        }

        // The engine type name the host matches typed loads with: null for any type, "" for a type
        // that is no engine asset (nothing matches it).
        internal static string TypeName(System.Type r_type)
        {
            if (r_type == null) return null;
            return typeof(Object).IsAssignableFrom(r_type) ? r_type.Name : "";
        }

        // Takes the assets of a host array (its handle then goes); null for the handle 0.
        internal static Object[] FromHostArray(long r_array)
        {
            if (r_array == 0) return null;
            try
            {
                int count = ArrayCount(r_array);
                Object[] items = new Object[count];
                for (int i = 0; i < count; ++i) items[i] = FromHost(ArrayItem(r_array, i));
                return items;
            }
            finally
            {
                Release(r_array);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string TypeOf(long r_handle);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string Name(long r_handle);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Alive(long r_handle);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Same(long r_a, long r_b);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int Hash(long r_handle);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int ArrayCount(long r_array);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long ArrayItem(long r_array, int r_index);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Release(long r_handle);
    }
}
