package android.content;

// Stand-in of the app context: only what the host's bridges ask of it.
public abstract class Context {
    private final String packageName;

    protected Context(String packageName) { this.packageName = packageName; }

    public String getPackageName() { return packageName; }
}
