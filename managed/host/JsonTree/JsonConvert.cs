using System;
using System.Runtime.CompilerServices;

namespace JsonTree
{
    // Field-based JSON text of objects: every instance field not marked JsonIgnore, NonSerialized
    // or compiler-generated, written as text except enumerations; reading is tolerant (a missing
    // or ill-shaped member leaves the field as the constructor set it). Only classes of the
    // interpreted code are made when text is read. A failure arrives as an exception whose message
    // ends with a line break and the caller's stack.
    public static class JsonConvert
    {
        // "{}" for null.
        public static string ToJson(object r_obj)
        {
            return ToJsonObject(r_obj);
        }

        // The default of T for the empty text or a root that does not read as T.
        public static T FromJson<T>(string r_json)
        {
            object value = FromJson(typeof(T), r_json);
            return value == null ? default(T) : (T)value;
        }

        public static object FromJson(Type r_type, string r_json)
        {
            object[] box = FromJsonType(r_type, r_json);
            return box == null ? null : box[0];
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string ToJsonObject(object r_obj);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object[] FromJsonType(Type r_type, string r_json);
    }
}
