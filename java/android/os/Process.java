package android.os;

import com.corvan.game.StandIn;

// Stand-in: a kill is recorded, never carried out.
public final class Process {
    private Process() {}

    public static int myPid() { return 4242; }
    public static void killProcess(int pid) { StandIn.record("killProcess(" + pid + ")"); }
}
