package com.corvan.game;

import android.app.Activity;

// The app's launch activity; it keeps the running activity for the host.
public class GameActivity extends Activity {
    public static Activity currentActivity = new GameActivity();
    // The engine's player, whose view the game is drawn into.
    public GamePlayer mGamePlayer = new GamePlayer();

    public GameActivity() { super("com.corvan.game"); }
}
