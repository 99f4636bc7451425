using System;
using System.Runtime.CompilerServices;

namespace GAME
{
    // Save files of objects: one per class in the persistent data folder, named by the class's
    // full name and ".json", its JSON text enciphered with the content key. A save replaces the
    // previous one whole (a crash leaves the old file). Main thread.
    public static class ScriptableJsonFormatter
    {
        // Writes the save of r_obj's class; nothing for null. Failures throw.
        public static void Save(object r_obj)
        {
            SaveObject(r_obj);
        }

        // A new T filled from its save, or the default of T when there is none or it does not
        // read (logged). T must be a class of the interpreted code (NotSupportedException).
        public static T Load<T>()
        {
            object value = LoadType(typeof(T));
            return value == null ? default(T) : (T)value;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SaveObject(object r_obj);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object LoadType(Type r_type);
    }
}
