package android.view;

import android.graphics.Rect;

// Stand-in of the player's view. Its visible display frame is the whole screen until a test
// shows a soft keyboard with showKeyboard.
public class View {
    private static int screenWidth = 1920;
    private static int screenHeight = 1080;
    private static int keyboardHeight = 0;

    public void getWindowVisibleDisplayFrame(Rect outRect) {
        outRect.left = 0;
        outRect.top = 0;
        outRect.right = screenWidth;
        outRect.bottom = screenHeight - keyboardHeight;
    }

    // Test hooks.
    public static void setScreen(int width, int height) {
        screenWidth = width;
        screenHeight = height;
    }
    public static void showKeyboard(int height) { keyboardHeight = height; }
}
