package com.corvan.game;

import android.view.View;

// The engine's player object of the activity: it owns the view the game is drawn into.
public class GamePlayer {
    private final View view = new View();

    public View getView() { return view; }
}
