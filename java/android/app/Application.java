package android.app;

import android.content.Context;

public class Application extends Context {
    public Application(String packageName) { super(packageName); }
}
