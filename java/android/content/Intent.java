package android.content;

public class Intent {
    public static final int FLAG_ACTIVITY_CLEAR_TOP = 0x04000000;
    public static final int FLAG_ACTIVITY_NEW_TASK = 0x10000000;
    public static final int FLAG_ACTIVITY_CLEAR_TASK = 0x00008000;

    private final String packageName;
    private int flags;

    public Intent(String packageName) { this.packageName = packageName; }

    public Intent addFlags(int added) {
        flags |= added;
        return this;
    }

    public int getFlags() { return flags; }
    public String getPackage() { return packageName; }
}
