using System;

namespace JsonTree
{
    // Leaves a field out of the JSON text, in writing and in reading.
    [AttributeUsage(AttributeTargets.Field | AttributeTargets.Property, Inherited = true)]
    public class JsonIgnore : Attribute
    {
    }
}
