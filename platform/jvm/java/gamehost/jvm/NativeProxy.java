package gamehost.jvm;

import java.lang.ref.Cleaner;
import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

// The Java face of a host object that implements a Java interface: every call of the interface
// goes to the host handler behind `handle`. The handler lives as long as this object: when the
// proxy becomes unreachable, the cleaner lets the host release it.
public final class NativeProxy implements InvocationHandler {
    private static final Cleaner CLEANER = Cleaner.create();

    private final long handle;

    private NativeProxy(long handle) { this.handle = handle; }

    public static Object create(String interfaceName, long handle) throws ClassNotFoundException {
        Class<?> type = Class.forName(interfaceName, true, NativeProxy.class.getClassLoader());
        NativeProxy handler = new NativeProxy(handle);
        Object proxy = Proxy.newProxyInstance(type.getClassLoader(), new Class<?>[] {type}, handler);
        CLEANER.register(proxy, () -> release(handle));
        return proxy;
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) throws Throwable {
        if (method.getDeclaringClass() == Object.class) {
            switch (method.getName()) {
                case "equals": return proxy == args[0];
                case "hashCode": return System.identityHashCode(proxy);
                case "toString": return "NativeProxy@" + Long.toHexString(handle);
                default: break;
            }
        }
        Object result = call(handle, method.getName(), args == null ? new Object[0] : args);
        return Primitive(method.getReturnType(), result);
    }

    // The host answers with boxes of its own kinds (Integer, Long, Float, Double, Boolean); the
    // interface may want another primitive.
    private static Object Primitive(Class<?> type, Object result) {
        if (!type.isPrimitive() || type == void.class) return type == void.class ? null : result;
        if (result == null) {
            if (type == boolean.class) return false;
            if (type == char.class) return (char) 0;
            result = 0;
        }
        if (type == boolean.class) return result instanceof Boolean ? result : ((Number) result).intValue() != 0;
        Number number = (Number) result;
        if (type == int.class) return number.intValue();
        if (type == long.class) return number.longValue();
        if (type == float.class) return number.floatValue();
        if (type == double.class) return number.doubleValue();
        if (type == short.class) return number.shortValue();
        if (type == byte.class) return number.byteValue();
        if (type == char.class) return (char) number.intValue();
        return result;
    }

    private static native Object call(long handle, String method, Object[] args) throws Exception;

    private static native void release(long handle);
}
