package android.app;

import android.content.Context;
import android.content.Intent;
import android.content.pm.PackageManager;
import android.content.res.Resources;
import com.corvan.game.StandIn;

// Stand-in of an activity: resources with an "app_icon" mipmap, a package manager with a launch
// intent, and an application of the same package.
public class Activity extends Context {
    // The app's UI thread: one thread that runs what is handed to runOnUiThread, in order.
    private static final java.util.concurrent.ExecutorService uiThread =
        java.util.concurrent.Executors.newSingleThreadExecutor(r -> {
            Thread thread = new Thread(r, "ui");
            thread.setDaemon(true);
            return thread;
        });

    private final Application application;
    private final Resources resources = new Resources();

    protected Activity(String packageName) {
        super(packageName);
        application = new Application(packageName);
    }

    public Application getApplication() { return application; }
    public Context getApplicationContext() { return application; }
    public Resources getResources() { return resources; }
    public PackageManager getPackageManager() { return new PackageManager(); }

    public final void runOnUiThread(Runnable action) { uiThread.execute(action); }

    public void startActivity(Intent intent) {
        StandIn.record("startActivity(" + intent.getPackage() + "," + intent.getFlags() + ")");
    }
}
